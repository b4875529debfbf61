#include "engine/app/Runtime.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/scene/AssetPreload.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneRenderer.h"

namespace engine {
namespace {

// Checked before any member is built: a refused runtime's tween manager would
// otherwise unregister the running one's on its way out.
RuntimeServices RefuseIfRunning(RuntimeServices services) {
  if (Runtime::Exists()) throw std::logic_error("only one Runtime may exist at a time");
  // Haptics is the one service filled in when absent. Step uses audio without a test, so the
  // caller must supply it.
  if (!services.haptics) services.haptics = Haptics::Create(true);
  return services;
}

}  // namespace

Runtime::Runtime(RuntimeServices services)
    : services_(RefuseIfRunning(std::move(services))), resources_(services_.assetDir), random_(services_.seed) {
  current_ = this;
  AudioDevice::SetCurrent(services_.audio.get());
  Time::Reset();
  Input::SetFrame({});
  world_ = std::make_unique<World>();
  world_->ShareRandom(random_);
  // Reads world_ at each call, so tweens are killed in Stop, before the destructor resets the
  // world.
  tweens_.SetLivenessOracle([this](ObjectId id) { return world_->IsAlive(id); });
  Camera::SetScreenSize(screen_.x, screen_.y);
}

Runtime::~Runtime() {
  // Stop needs the world and services intact. current_ is cleared last, so Runtime::Get() still
  // works in callbacks run during the teardown.
  Stop();
  world_.reset();
  AudioDevice::SetCurrent(nullptr);
  current_ = nullptr;
}

void Runtime::Start() {
  if (running_ || stopped_) return;
  running_ = true;
  scenes_.ApplyPendingLoad(*world_);
}

void Runtime::Stop() {
  if (stopped_) return;
  // Set before anything is destroyed, so a Stop or Frame called from an object's teardown returns
  // at once.
  stopped_ = true;
  running_ = false;
  tweens_.KillAll(false);
  // The world itself stays, empty, so code that asks for it after the run
  // finds no objects rather than no world.
  world_->DestroyEverything();
  world_->Routines().StopAll();
  DetachRenderer();
  // The frame's facts are process-wide for the layers below; a later run
  // must not inherit this one's.
  Time::Reset();
  Input::SetFrame({});
  Camera::SetScreenSize(kDefaultScreen.x, kDefaultScreen.y);
}

void Runtime::AttachRenderer(std::unique_ptr<RenderBackend> backend, std::unique_ptr<AssetPreload> preload) {
  DetachRenderer();
  if (!backend) return;
  backend_ = std::move(backend);
  preload_ = std::move(preload);
  sceneRenderer_ = preload_ ? std::make_unique<SceneRenderer>(*backend_, resources_, roundedBox_, *preload_)
                            : std::make_unique<SceneRenderer>(*backend_, resources_, roundedBox_);
  ui_.SetFont(&sceneRenderer_->GetFont());
  framesDrawn_ = 0;
}

void Runtime::SetRoundedBox(const RoundedBoxShape& shape) {
  roundedBox_ = shape;
  if (!sceneRenderer_ || preload_) return;
  sceneRenderer_ = std::make_unique<SceneRenderer>(*backend_, resources_, roundedBox_);
  ui_.SetFont(&sceneRenderer_->GetFont());  // the old renderer's font is gone
}

void Runtime::PreloadTextures(const std::vector<std::string>& resourcePaths) {
  if (!preload_) return;
  std::vector<std::string> files;
  files.reserve(resourcePaths.size());
  for (const std::string& path : resourcePaths) files.push_back(resources_.PathOf(path));
  preload_->Add(files);
}

void Runtime::DetachRenderer() {
  ui_.SetFont(nullptr);
  sceneRenderer_.reset();
  preload_.reset();
  backend_.reset();
}

Runtime& Runtime::Get() {
  if (!current_) throw std::logic_error("no Runtime is running");
  return *current_;
}

void Runtime::SetScreenSize(int width, int height) {
  screen_ = {width, height};
  Camera::SetScreenSize(width, height);
}

void Runtime::Frame(float unscaledDelta, const InputFrame& input) {
  if (stopped_) return;
  if (!running_) Start();
  Step(unscaledDelta, input);
  Draw();
}

void Runtime::ForgetLastFrame() {
  if (sceneRenderer_) sceneRenderer_->ForgetLastFrame();
}

void Runtime::Draw() {
  frameDrawn_ = false;
  if (!sceneRenderer_) return;
  const FrameChange change = sceneRenderer_->Build(*world_, ui_, screen_, renderFrame_);
  lastChange_ = change;
  if (!change.Any() && !forceDraw_) return;
  forceDraw_ = false;
  backend_->Render(renderFrame_, change);
  frameDrawn_ = true;
  // Textures the first frame did not ask for are loaded on first use later.
  if (++framesDrawn_ == 1 && preload_) preload_->DropUnused();
}

void Runtime::Step(float unscaledDelta, const InputFrame& input) {
  Time::BeginFrame(unscaledDelta);
  Input::SetFrame(input);
  World& world = *world_;
  // Starts run before pointer dispatch, so an object waiting to start does so before this frame's
  // input is handed out.
  world.RunStarts();
  glm::vec2 screen(screen_);
  ui_.FitCanvases(world, screen);
  // The UI sees the pointer before the scene does, because PressBlocksScene, read on the next
  // line, decides whether the colliders may have the press.
  ui_.DispatchPointer(world, input.pointer, input.pointerPressed, input.pointerReleased, input.pointerCancelled);
  pointer_.Dispatch(world, input, ui_.PressBlocksScene());
  world.RunUpdates();
  world.RunRoutines();
  // Both deltas are passed, so tweens can follow either scaled or unscaled time.
  tweens_.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  world.RunLateUpdates();
  world.RunGui();
  // Destroys wait until the callbacks above are done, so an object destroyed in Update still
  // exists for the rest of them. The scene load follows, when no pass over the world is under way.
  world.FlushDestroyed();
  scenes_.ApplyPendingLoad(world);
  services_.audio->Update();
  services_.haptics->Update();
}

GameObject& Instantiate(const Template& recipe, Transform* parent) {
  return Runtime::Get().GetWorld().Instantiate(recipe, parent);
}
GameObject& Instantiate(const Template& recipe, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return Runtime::Get().GetWorld().Instantiate(recipe, position, rotation, parent);
}
void Destroy(GameObject& object) { Runtime::Get().GetWorld().Destroy(object); }
void DontDestroyOnLoad(GameObject& object) { Runtime::Get().GetWorld().MarkSurvivesLoad(object); }
void LoadScene(int buildIndex) { Runtime::Get().Scenes().LoadScene(buildIndex); }
int ActiveSceneIndex() { return Runtime::Get().Scenes().ActiveSceneIndex(); }
TweenManager& Tweens() { return Runtime::Get().Tweens(); }

}  // namespace engine
