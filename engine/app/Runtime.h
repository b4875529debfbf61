#pragma once
// One run of the engine: the world and the services the game reaches through
// it (preferences, analytics, audio, resources, random, tweens, UI, scenes).
// The app or a test owns the Runtime; game code reaches it with Runtime::Get().
//
// A frame (Step) runs: time -> new Starts -> UI and collider pointer events ->
// Update -> routines -> tweens -> LateUpdate -> OnGui -> deferred destroys ->
// a requested scene load.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/resources/Resources.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

struct RuntimeServices {
  std::unique_ptr<Preferences> preferences;
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<Haptics> haptics;  // none: the headless recorder
  std::string assetDir;
  std::string dataDir;
  uint64_t seed = 0;
};

class Runtime {
 public:
  explicit Runtime(RuntimeServices services);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  static Runtime& Get();
  static bool Exists() { return current_ != nullptr; }

  World& GetWorld() { return *world_; }
  SceneManager& Scenes() { return scenes_; }
  UiSystem& Ui() { return ui_; }
  TweenManager& Tweens() { return tweens_; }
  Preferences& Prefs() { return *services_.preferences; }
  Analytics& GetAnalytics() { return *services_.analytics; }
  AudioDevice& Audio() { return *services_.audio; }
  Haptics& GetHaptics() { return *services_.haptics; }
  Resources& Res() { return resources_; }
  Random& Rand() { return random_; }
  const std::string& DataDir() const { return services_.dataDir; }

  void SetScreenSize(int width, int height);
  glm::ivec2 ScreenSize() const { return screen_; }

  void Step(float unscaledDelta, const InputFrame& input);

 private:
  static inline Runtime* current_ = nullptr;

  RuntimeServices services_;
  Resources resources_;
  Random random_;
  TweenManager tweens_;
  std::unique_ptr<World> world_;
  SceneManager scenes_;
  UiSystem ui_;
  PointerRouter pointer_;
  glm::ivec2 screen_{540, 960};
};

// Shorthands for game code, on the current runtime.
GameObject& Instantiate(const Template& recipe, Transform* parent = nullptr);
GameObject& Instantiate(const Template& recipe, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject& object);
void DontDestroyOnLoad(GameObject& object);
void LoadScene(int buildIndex);
int ActiveSceneIndex();
TweenManager& Tweens();

}  // namespace engine
