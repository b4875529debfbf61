#include "engine/app/Runtime.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/scene/Camera.h"

namespace engine {
namespace {

// Checked before any member is built: a refused runtime's tween manager would
// otherwise unregister the running one's on its way out.
RuntimeServices RefuseIfRunning(RuntimeServices services) {
  if (Runtime::Exists()) throw std::logic_error("only one Runtime may exist at a time");
  if (!services.haptics) services.haptics = Haptics::Create(true);
  return services;
}

}  // namespace

Runtime::Runtime(RuntimeServices services)
    : services_(RefuseIfRunning(std::move(services))), resources_(services_.assetDir), random_(services_.seed) {
  current_ = this;
  Time::Reset();
  world_ = std::make_unique<World>();
  tweens_.SetLivenessOracle([this](ObjectId id) { return world_->IsAlive(id); });
  Camera::SetScreenSize(screen_.x, screen_.y);
}

Runtime::~Runtime() {
  tweens_.KillAll(false);
  world_.reset();
  current_ = nullptr;
}

Runtime& Runtime::Get() {
  if (!current_) throw std::logic_error("no Runtime is running");
  return *current_;
}

void Runtime::SetScreenSize(int width, int height) {
  screen_ = {width, height};
  Camera::SetScreenSize(width, height);
}

void Runtime::Step(float unscaledDelta, const InputFrame& input) {
  Time::BeginFrame(unscaledDelta);
  Input::SetFrame(input);
  World& world = *world_;
  world.RunStarts();
  glm::vec2 screen(screen_);
  ui_.FitCanvases(world, screen);
  ui_.DispatchPointer(world, input.pointer, input.pointerPressed, input.pointerReleased);
  pointer_.Dispatch(world, input);
  world.RunUpdates();
  world.RunRoutines();
  tweens_.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  world.RunLateUpdates();
  world.RunGui();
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
