/*
 * Builds a Runtime on headless or given services and drives it in fixed steps. The pointer and key
 * calls just write into next_; nothing reaches the game until Step passes a copy of it to Frame.
 * The raw service pointers refer to objects the runtime owns, so they are good only while it
 * lives.
 */
#include "engine/app/HeadlessHarness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/services/SqlitePreferences.h"

namespace engine {

HeadlessHarness::HeadlessHarness(const Options& options) {
  dataDir_ = options.dataDir;
  if (dataDir_.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "headless-run-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, hence the writable string. On failure dataDir_ stays
    // empty and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data())) {
      dataDir_ = made;
      ownsDataDir_ = true;
    }
  }
  RuntimeServices services;
  services.dataDir = dataDir_;
  if (options.persistentPreferences) {
    services.preferences = std::make_unique<SqlitePreferences>(dataDir_ + "/" + SqlitePreferences::kFileName);
  } else {
    auto prefs = std::make_unique<MemoryPreferences>();
    for (const auto& [key, value] : options.preferences) prefs->SetInt(key, value);
    // Filling in the starting values goes through SetInt too, so those writes are cleared before
    // the run begins.
    prefs->ClearWrites();
    prefs_ = prefs.get();
    services.preferences = std::move(prefs);
  }
  auto analytics = std::make_unique<MemoryAnalytics>();
  analytics_ = analytics.get();
  auto audio = std::make_unique<HeadlessAudioDevice>();
  audio_ = audio.get();
  services.analytics = std::move(analytics);
  services.audio = std::move(audio);
  auto haptics = std::make_unique<RecordingHaptics>();
  haptics_ = haptics.get();
  services.haptics = std::move(haptics);
  services.assetDir = options.assetDir;
  services.seed = options.seed;
  runtime_ = std::make_unique<Runtime>(std::move(services));
  runtime_->SetScreenSize(options.width, options.height);
  if (options.render) runtime_->AttachRenderer(std::make_unique<HeadlessRenderBackend>());
  runtime_->Start();
}

// Leaves the run unstarted; the first Frame starts it. The observer pointers stay null, which is
// why Step tests audio_.
HeadlessHarness::HeadlessHarness(RuntimeServices services, int width, int height) {
  dataDir_ = services.dataDir;
  runtime_ = std::make_unique<Runtime>(std::move(services));
  runtime_->SetScreenSize(width, height);
}

HeadlessHarness::~HeadlessHarness() {
  // The runtime goes first, so its services are gone before their folder is. The error_code
  // overload reports a failed removal without throwing from the destructor.
  runtime_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void HeadlessHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Frame advances Time itself, so the audio clock is given the time the coming frame will have.
    if (audio_) audio_->SetClock(Time::UnscaledNow() + kFrameSeconds);
    InputFrame frame = next_;
    runtime_->Frame(kFrameSeconds, frame);
    // Edges last one frame; the held state and position carry over.
    next_.pointerPressed = false;
    next_.pointerReleased = false;
    next_.pointerCancelled = false;
    next_.keysDown.clear();
  }
}

void HeadlessHarness::StepSeconds(float seconds) {
  // The small slack absorbs rounding: 0.5 s is 30 frames, and a sum that lands just under 0.5
  // would otherwise cost a 31st.
  double end = Time::UnscaledNow() + seconds - 1e-6;
  while (Time::UnscaledNow() < end) Step();
}

void HeadlessHarness::PressKey(Key key) { next_.keysDown.push_back(key); }

void HeadlessHarness::PointerDown(const glm::vec2& screen) {
  next_.pointer = screen;
  next_.pointerPressed = true;
  next_.pointerHeld = true;
}

void HeadlessHarness::PointerMove(const glm::vec2& screen) { next_.pointer = screen; }

void HeadlessHarness::PointerCancel() {
  next_.pointerHeld = false;
  next_.pointerReleased = true;
  next_.pointerCancelled = true;
}

void HeadlessHarness::PointerUp(const glm::vec2& screen) {
  next_.pointer = screen;
  next_.pointerHeld = false;
  next_.pointerReleased = true;
}

// Press and release need a frame each. Sent together, the press would arrive with pointerHeld
// already false.
void HeadlessHarness::Tap(const glm::vec2& screen) {
  PointerDown(screen);
  Step();
  PointerUp(screen);
  Step();
}

}  // namespace engine
