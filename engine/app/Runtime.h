#pragma once
// One run of the engine: the world and the services the game reaches through
// it (preferences, analytics, audio, resources, random, tweens, UI, scenes,
// and the renderer with its statistics once one is attached). The app or a
// test owns the Runtime; game code reaches it with Runtime::Get().
//
// A run is Start, then one Frame per display refresh, then Stop. Whoever has
// the frame callback calls Frame: the desktop loop (FrameLoop), the headless
// harness, or a browser's or phone's per-frame callback; it never blocks.
//
// A frame runs: time -> new Starts -> UI and collider pointer events ->
// Update -> routines -> tweens -> LateUpdate -> OnGui -> deferred destroys ->
// a requested scene load -> audio -> drawing (with a renderer attached).
//
// State outside the Runtime is process-wide on purpose, for the layers below
// this one to read without reaching up to it. Set for the run's life: the
// audio device its sources play on. Reset by every run's start and stop: the
// frame's Time and Input and the screen size cameras project to. Never reset:
// the id and epoch counters and the list of live worlds, which keep a handle
// from one run from matching anything in the next; the Log.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/resources/Resources.h"
#include "engine/scene/AssetPreload.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class DataFolderLock;
class SceneRenderer;

struct RuntimeServices {
  std::shared_ptr<DataFolderLock> dataFolderLock;  // held for the run; destroyed after the stores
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
  static constexpr glm::ivec2 kDefaultScreen{540, 960};  // portrait, until the platform says otherwise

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

  // Builds the scene asked for with LoadScene before the run began, so the
  // first frame runs a whole scene. Frame starts the run itself if need be.
  void Start();
  // One frame in the order above; nothing after Stop.
  void Frame(float unscaledDelta, const InputFrame& input);
  // Ends the run: every object is destroyed (OnDestroy still sees every
  // service), tweens are killed and the renderer is released. A Ref to an
  // object of the run tests false from here on. The destructor stops too.
  void Stop();
  bool IsRunning() const { return running_; }

  // From the next frame on, each frame is drawn through `backend`. The
  // preload, if any, hands over the font and the textures it has decoded.
  void AttachRenderer(std::unique_ptr<RenderBackend> backend, std::unique_ptr<AssetPreload> preload = nullptr);
  // Decodes these textures (resource paths) on other threads, where there
  // are any, for a later frame to upload: the next scene's, while this one
  // shows. Call after the first frame, which drops what it did not use.
  void PreloadTextures(const std::vector<std::string>& resourcePaths);
  // What MeshShape::RoundedBox renderers are drawn as (the game's cube).
  // Set it before attaching a renderer with a preload; an attached renderer
  // without one is built again.
  void SetRoundedBox(const RoundedBoxShape& shape);
  // Releases the renderer (while the context it draws with is still current).
  void DetachRenderer();
  bool HasRenderer() const { return backend_ != nullptr; }
  RenderBackend* Renderer() { return backend_.get(); }
  // The last drawn frame's draw calls, instances and triangles; zero without a renderer.
  FrameStats RenderStats() const { return backend_ ? backend_->Stats() : FrameStats{}; }
  // Whether the last Frame drew anything: a frame that changes nothing on
  // screen is not drawn, so there is nothing to present either.
  bool FrameDrawn() const { return frameDrawn_; }
  // What the last Frame's draw list changed against the one before it.
  FrameChange LastChange() const { return lastChange_; }
  // The next frame is drawn whether or not anything changed (a screenshot,
  // a script's capture).
  void ForceNextDraw() { forceDraw_ = true; }
  // What the window showed is gone (exposed, resized by the system): draw it all again.
  void ForgetLastFrame();

 private:
  // The one way game code finds its run; set for the Runtime's whole life.
  static inline Runtime* current_ = nullptr;

  void Step(float unscaledDelta, const InputFrame& input);
  void Draw();

  RuntimeServices services_;
  Resources resources_;
  Random random_;
  TweenManager tweens_;
  std::unique_ptr<World> world_;
  SceneManager scenes_;
  UiSystem ui_;
  PointerRouter pointer_;
  glm::ivec2 screen_{kDefaultScreen};
  RoundedBoxShape roundedBox_;
  bool running_ = false;
  bool stopped_ = false;
  // Declared last: they refer to resources_ and go first.
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<AssetPreload> preload_;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  RenderFrame renderFrame_;
  bool frameDrawn_ = false;
  FrameChange lastChange_{};
  bool forceDraw_ = false;
  int64_t framesDrawn_ = 0;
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
