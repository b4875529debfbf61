#pragma once
// Runs the engine with headless services for tests and tools: in-memory
// preferences and analytics, the recording audio device and vibration, a fixed
// frame step, and a scripted pointer and keyboard. Its frames are the Runtime's
// Frame, as in the window; with `render` they are drawn by the GPU-less renderer too.
#include <memory>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/MemoryPreferences.h"
#include "engine/services/RecordingHaptics.h"

namespace engine {

class HeadlessHarness {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  struct Options {
    std::string assetDir = CUBEFLOOD_DEFAULT_ASSET_DIR;
    uint64_t seed = 1;
    int width = 540;
    int height = 960;
    // Preferences to start from (a copy is used); empty means a fresh install.
    std::vector<std::pair<std::string, int>> preferences;
    // Where files are written; empty makes a fresh temporary folder that is
    // removed with the harness.
    std::string dataDir;
    // Draw every frame through the headless renderer, so its statistics can be read.
    bool render = false;
    // Keep the preferences in dataDir's prefs.sqlite, as the game does,
    // instead of in memory (crash tests); Prefs() must not be used then.
    bool persistentPreferences = false;
  };

  HeadlessHarness() : HeadlessHarness(Options{}) {}
  explicit HeadlessHarness(const Options& options);
  // On services the caller made (a tool's real data directory and store);
  // Prefs(), AnalyticsEvents() and Audio() are then not available.
  HeadlessHarness(RuntimeServices services, int width, int height);
  ~HeadlessHarness();
  const std::string& DataDir() const { return dataDir_; }

  Runtime& GetRuntime() { return *runtime_; }
  MemoryPreferences& Prefs() { return *prefs_; }
  MemoryAnalytics& AnalyticsEvents() { return *analytics_; }
  HeadlessAudioDevice& Audio() { return *audio_; }
  RecordingHaptics& Haptics() { return *haptics_; }

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void StepSeconds(float seconds);
  // Steps until the predicate holds or `maxSeconds` of unscaled time pass; true if it held.
  template <class F>
  bool StepUntil(F&& predicate, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += kFrameSeconds) {
      if (predicate()) return true;
      Step();
    }
    return predicate();
  }

  void PressKey(Key key);
  void PointerDown(const glm::vec2& screen);
  void PointerMove(const glm::vec2& screen);
  void PointerUp(const glm::vec2& screen);
  // The press is taken away where the pointer is (a cancelled touch).
  void PointerCancel();
  void Tap(const glm::vec2& screen);

 private:
  std::string dataDir_;
  bool ownsDataDir_ = false;
  MemoryPreferences* prefs_ = nullptr;
  MemoryAnalytics* analytics_ = nullptr;
  HeadlessAudioDevice* audio_ = nullptr;
  RecordingHaptics* haptics_ = nullptr;
  std::unique_ptr<Runtime> runtime_;
  InputFrame next_;
};

}  // namespace engine
