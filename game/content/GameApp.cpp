/*
 * Starts the game from its command line and runs it either in a window or headless. Both ways
 * build the services and a Runtime, swap in a single level file if one was given, and boot the
 * first scene before any frame is stepped. The windowed loop then polls input, steps, renders and
 * presents; the headless one only steps, or hands over to a script or a scripted placement. The
 * return value becomes the run's result: 1 for a level file that fails to load, 2 when no window
 * or renderer can be had.
 */
#include "game/content/GameApp.h"

#include <chrono>
#include <cstdio>

#include "engine/app/HeadlessHarness.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/scene/AssetPreload.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/SqlitePreferences.h"
#include "game/board/rules/LevelLoader.h"
#include "game/content/GameScenes.h"
#include "game/content/ShowcaseScene.h"
#include "game/core/GameInfo.h"
#include "game/core/LevelAssetCreate.h"
#include "game/diagnostics/HeadlessPlay.h"
#include "game/diagnostics/PerformansIncele.h"
#include "game/diagnostics/ScriptRunner.h"

namespace game {
namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a long stall is not allowed to jump the game ahead
constexpr int kDefaultHeadlessFrames = 600;

engine::RuntimeServices RealServices(const engine::CommandLine& o, const std::string& assetDir, bool headless) {
  engine::DataDirectory data = engine::DataDirectory::Resolve(o.dataDir);
  // A data directory that cannot be used is logged and the start goes on.
  if (!data.Ok()) engine::Log::Error(data.Error());
  if (!data.Path().empty()) engine::Log::OpenFile(data.File("log.txt"));
  engine::RuntimeServices s;
  s.dataDir = data.Path();
  s.assetDir = assetDir;
  s.preferences = std::make_unique<engine::SqlitePreferences>(data.File(engine::SqlitePreferences::kFileName));
  s.analytics = std::make_unique<engine::FileAnalytics>(data.File(engine::FileAnalytics::kFileName));
  s.audio = engine::CreateAudioDevice(headless);
  s.haptics = engine::Haptics::Create(headless);
  s.seed = o.seed ? *o.seed : engine::Random::ClockSeed();
  // Logged even when drawn from the clock, so the same seed can be given again to repeat a run.
  engine::Log::Info("seed " + std::to_string(s.seed));
  return s;
}

// With --level the game plays that one file in place of the level list.
bool UseLevelFile(const std::string& path) {
  LevelLoadResult loaded = LevelLoader::LoadFile(path);
  if (!loaded.level) {
    // Printed to stderr one per line, so every mistake in the file shows in a single run.
    for (const LevelError& e : loaded.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    return false;
  }
  LevelAssetCreate::Load()->UseSingleLevel(*loaded.level);
  return true;
}

// Scenes must be registered before one is loaded by index. Applying the pending load here builds
// the scene at once instead of leaving it to a later step, and the windowed start depends on that
// when it asks for the scene's texture files.
void Boot(engine::Runtime& runtime, const engine::CommandLine& o) {
  PerformansIncele::shown = o.frameTime;
  GameScenes::Register(runtime.Scenes());
  ShowcaseScene::Register(runtime.Scenes());
  runtime.Scenes().LoadScene(o.showcase ? ShowcaseScene::kIndex : GameScenes::kStartup);
  runtime.Scenes().ApplyPendingLoad(runtime.GetWorld());
}

}  // namespace

int GameApp::Run(const engine::CommandLine& o, const std::string& executablePath) {
  std::string assetDir = o.assetDir.empty() ? engine::Resources::FindAssetDir(executablePath) : o.assetDir;
  engine::Log::Info(std::string(kGameTitle) + " " + GameVersion() + ", assets in " + assetDir);
  if (o.headless) return RunHeadless(o, assetDir);
  return RunWindowed(o, assetDir);
}

int GameApp::RunWindowed(const engine::CommandLine& o, const std::string& assetDir) {
  // The scene is built first so its textures can be decoded, and the font
  // built, on other threads while the window and the GL context open.
  std::optional<ScriptRunner> script;
  // Options are checked before any services are opened, so a bad script ends the run early.
  if (!ScriptRunner::FromOptions(o, script)) return ScriptRunner::kFailed;
  engine::Runtime runtime(RealServices(o, assetDir, false));
  // Has to come before Boot, so that the level list is already replaced when the first scene is
  // built.
  if (!o.level.empty() && !UseLevelFile(o.level)) return 1;
  // The requested size stands in until the window exists; its real drawable size, which may
  // differ, replaces it below.
  runtime.SetScreenSize(o.width, o.height);
  Boot(runtime, o);
  engine::AssetPreload preload(runtime.Res().TextureFiles(), o.fontPath.empty() ? engine::Font::kDefaultPath : o.fontPath);

  engine::WindowOptions wo;
  wo.title = kGameTitle;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.offscreen = o.offscreen;
  std::unique_ptr<engine::Window> window = engine::Window::Create(wo);
  if (!window) {
    std::fprintf(stderr, "cubeflood: no display or OpenGL ES 3.0 here; try --headless or --offscreen\n");
    return 2;
  }
  engine::Log::Info("gl: " + window->GlDescription());
  std::unique_ptr<engine::GlRenderBackend> backend = engine::GlRenderBackend::Create();
  if (!backend) {
    std::fprintf(stderr, "cubeflood: the renderer could not start\n");
    return 2;
  }
  glm::ivec2 size = window->DrawableSize();
  runtime.SetScreenSize(size.x, size.y);
  engine::SceneRenderer sceneRenderer(*backend, runtime.Res(), preload);
  engine::RenderFrame frame;

  // The clock starts after all the setup, so loading time does not count towards the first frame.
  auto last = std::chrono::steady_clock::now();
  // A negative frame count runs until the player quits or the script ends; zero runs no frame at
  // all.
  for (int n = 0; o.frames < 0 || n < o.frames; ++n) {
    const engine::PlatformInput& in = window->PollInput();
    if (in.quitRequested) break;
    if (in.KeyDown(engine::Key::F11)) window->ToggleFullscreen();
    // A zero size is ignored and the last good one kept, so layout and camera never work with an
    // empty screen.
    if (in.width > 0 && in.height > 0) runtime.SetScreenSize(in.width, in.height);
    auto now = std::chrono::steady_clock::now();
    // Offscreen frames come as fast as they render; step them like a 60 Hz screen
    // so a capture after N frames shows the game N/60 seconds in.
    float dt = window->IsOffscreen() ? engine::HeadlessHarness::kFrameSeconds
                                     : std::min(kMaxFrameSeconds, std::chrono::duration<float>(now - last).count());
    // Moves to the real time even when dt was capped, so a stall is dropped and not made up later:
    // after 2 seconds the game advances 0.1 and carries on from there.
    last = now;
    engine::InputFrame input{in.pointer, in.pointerPressed, in.pointerHeld, in.pointerReleased, in.keysDown};
    // Called before the step with the input itself, so a script can change what the game is about
    // to see; false ends the loop before this frame is stepped.
    if (script && !script->BeforeFrame(input)) break;
    runtime.Step(dt, input);
    sceneRenderer.Build(runtime.GetWorld(), runtime.Ui(), runtime.ScreenSize(), frame);
    backend->Render(frame);
    // Pictures are taken between Render and Present, while the frame just drawn is still the
    // current one.
    if (script) script->AfterFrame([&](const std::string& png) { return backend->SavePng(png); });
    // Only a run with a fixed frame count has a known last frame, so an open-ended run writes no
    // screenshot. With 60 frames it is taken at n = 59.
    bool lastFrame = o.frames > 0 && n == o.frames - 1;
    if (lastFrame && !o.screenshot.empty()) {
      if (backend->SavePng(o.screenshot)) engine::Log::Info("screenshot: " + o.screenshot);
      else engine::Log::Error("screenshot: cannot write " + o.screenshot);
    }
    window->Present();
    // Waits for the first frame, which has by then had its chance to take what was preloaded.
    if (n == 0) preload.DropUnused();
  }
  return script ? script->ExitCode() : 0;
}

int GameApp::RunHeadless(const engine::CommandLine& o, const std::string& assetDir) {
  // Placements take their own path: the game scene is loaded directly through this callback,
  // without the startup scene, the showcase or a script.
  if (!o.place.empty())
    return HeadlessPlay::Run(o, RealServices(o, assetDir, true), [](engine::Runtime& runtime) {
      GameScenes::Register(runtime.Scenes());
      runtime.Scenes().LoadScene(GameScenes::kGame);
      runtime.Scenes().ApplyPendingLoad(runtime.GetWorld());
    });
  std::optional<ScriptRunner> script;
  if (!ScriptRunner::FromOptions(o, script)) return ScriptRunner::kFailed;
  engine::Log::Info("running headless (no window)");
  engine::Runtime runtime(RealServices(o, assetDir, true));
  if (!o.level.empty() && !UseLevelFile(o.level)) return 1;
  runtime.SetScreenSize(o.width, o.height);
  Boot(runtime, o);
  // The script drives the runtime itself from here, so the frame count below does not apply to it.
  if (script) return script->RunHeadless(runtime);
  // Zero and negative counts both mean the default, unlike in a window, since nobody is there to
  // quit an endless run. At 60 steps a second, 600 frames are 10 seconds of game time.
  int frames = o.frames > 0 ? o.frames : kDefaultHeadlessFrames;
  for (int i = 0; i < frames; ++i) runtime.Step(engine::HeadlessHarness::kFrameSeconds, {});
  return 0;
}

}  // namespace game
