#include "game/app/GameApp.h"

#include <cstdio>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/scene/AssetPreload.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/FileSystem.h"
#include "engine/services/SqlitePreferences.h"
#include "engine/text/FontAtlasFile.h"
#include "game/app/PlayReadout.h"
#include "game/content/GameScenes.h"
#include "game/content/ShowcaseScene.h"
#include "game/core/GameInfo.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAssetCreate.h"
#include "game/diagnostics/HeadlessPlay.h"
#include "game/diagnostics/ScriptRunner.h"
#include "game/rules/LevelLoader.h"

namespace game {
namespace {

constexpr int kDefaultHeadlessFrames = 600;
// Names SDL's per-user folder: <user data>/CubeFlood/CubeFlood.
constexpr const char* kDataFolderName = "CubeFlood";

// Exit code of a game that found its data folder held by another one.
constexpr int kFolderInUse = 3;

// None when another game holds the data folder: it has said so, and nothing
// in the folder was read or written.
std::optional<engine::RuntimeServices> RealServices(const CommandLine& o, const std::string& assetDir, bool headless) {
  engine::DataDirectory data = engine::DataDirectory::Resolve(o.dataDir, kDataFolderName);
  if (data.Busy()) {
    std::fprintf(stderr, "cubeflood: %s; close it first\n", engine::PrintableText::Of(data.Error()).c_str());
    return std::nullopt;
  }
  if (!data.Ok()) engine::Log::Error(data.Error());
  if (data.Ok()) engine::Log::OpenFile(data.File("log.txt"));
  engine::RuntimeServices s;
  s.dataFolderLock = data.Lock();
  s.dataDir = data.Ok() ? data.Path() : std::string();
  s.assetDir = assetDir;
  s.preferences = std::make_unique<engine::SqlitePreferences>(data.File(engine::SqlitePreferences::kFileName));
  s.analytics = std::make_unique<engine::FileAnalytics>(data.File(engine::FileAnalytics::kFileName));
  s.audio = engine::CreateAudioDevice(headless);
  s.haptics = engine::Haptics::Create(headless);
  s.seed = o.seed ? *o.seed : engine::Random::ClockSeed();
  engine::Log::Info("seed " + std::to_string(s.seed));
  return s;
}

// With --level the game plays that one file in place of the level list.
bool UseLevelFile(const std::string& path) {
  LevelLoadResult loaded = LevelLoader::LoadFile(path);
  if (!loaded.level) {
    for (const LevelError& e : loaded.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    return false;
  }
  LevelAssetCreate::Load()->UseSingleLevel(*loaded.level);
  return true;
}

void Boot(engine::Runtime& runtime, const CommandLine& o) {
  LevelAssetCreate::Load()->debugKeys = o.debugKeys;
  LevelAssetCreate::Load()->showFrameTime = o.frameTime;
  GameScenes::Register(runtime.Scenes());
  ShowcaseScene::Register(runtime.Scenes());
  runtime.Scenes().LoadScene(o.showcase ? ShowcaseScene::kIndex : GameScenes::kStartup);
  runtime.Start();
}

}  // namespace

int GameApp::Run(const CommandLine& o, const std::string& executablePath) {
  engine::Log::SetVerbose(o.verbose);
  std::string assetDir = o.assetDir.empty() ? engine::Resources::FindAssetDir(executablePath) : o.assetDir;
  engine::Log::Info(std::string(kGameTitle) + " " + GameVersion() + ", assets in " + assetDir);
  if (o.headless) return RunHeadless(o, assetDir);
  return RunWindowed(o, assetDir);
}

int GameApp::RunWindowed(const CommandLine& o, const std::string& assetDir) {
  // Torn down from the bottom up: the loop lends the runtime its renderer, so
  // it goes while the window's GL context still exists, and the runtime last.
  struct WindowedRun {
    std::optional<ScriptRunner> script;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::FrameLoop> loop;
    PlayReadout readout;
    bool over = false;
  };
  auto run = std::make_shared<WindowedRun>();
  if (!ScriptRunner::FromOptions(o.script, o.listUi, run->script)) return ScriptRunner::kFailed;
  // The scene is built first so its textures can be decoded, and the font
  // built, on other threads (where there are any) while the window and the GL
  // context open.
  std::optional<engine::RuntimeServices> services = RealServices(o, assetDir, false);
  if (!services) return kFolderInUse;
  run->runtime = std::make_unique<engine::Runtime>(std::move(*services));
  engine::Runtime& runtime = *run->runtime;
  if (!o.level.empty() && !UseLevelFile(o.level)) return 1;
  runtime.SetScreenSize(o.width, o.height);
  Boot(runtime, o);
  // Only what the first scene draws is decoded; the font's atlas was built
  // with the game, and a --font is built here.
  auto preload = std::make_unique<engine::AssetPreload>(
      engine::SceneRenderer::TextureFiles(runtime.GetWorld(), runtime.Ui(), runtime.Res()),
      o.fontPath.empty() ? runtime.Res().PathOf(kGameFont) : o.fontPath,
      o.fontPath.empty() ? runtime.Res().PathOf(engine::FontAtlasFile::kDefaultName) : "");

  engine::WindowOptions wo;
  wo.title = kGameTitle;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.offscreen = o.offscreen;
  run->window = engine::Window::Create(wo);
  if (!run->window) {
    std::fprintf(stderr, "cubeflood: no display or OpenGL ES 3.0 here; try --headless or --offscreen\n");
    return 2;
  }
  engine::Log::Info("gl: " + run->window->GlDescription());
  engine::FrameLoopOptions lo{o.frames, o.screenshot, o.paced, {}, {}};
  if (run->script) {
    // The loop lives in the run, so it holds the script by the run's address.
    ScriptRunner* script = &*run->script;
    lo.beforeFrame = [script](engine::InputFrame& input) { return script->BeforeFrame(input); };
    lo.afterFrame = [script](const auto& savePng) { script->AfterFrame(savePng); };
  }
  run->loop = engine::FrameLoop::Create(runtime, *run->window, std::move(preload), lo);
  if (!run->loop) {
    std::fprintf(stderr, "cubeflood: the renderer could not start\n");
    return 2;
  }
  // In a browser this returns at once and the page's frames own the run.
  engine::MainLoop::Run([run] {
    const bool more = run->loop->RunFrame();
    run->readout.AfterFrame();
    run->over = !more;
    return more;
  });
  if (!run->over) return 0;  // a page's frames go on after this returns
  engine::Log::Info("frames: " + std::to_string(run->loop->FramesPresented()) + " presented");
  if (run->loop->ScreenshotFailed()) return 1;  // said why
  return run->script ? run->script->ExitCode() : 0;
}

int GameApp::RunHeadless(const CommandLine& o, const std::string& assetDir) {
  if (!o.place.empty()) return RunHeadlessPlay(o, assetDir);
  std::optional<ScriptRunner> script;
  if (!ScriptRunner::FromOptions(o.script, o.listUi, script)) return ScriptRunner::kFailed;
  engine::Log::Info("running headless (no window)");
  std::optional<engine::RuntimeServices> services = RealServices(o, assetDir, true);
  if (!services) return kFolderInUse;
  engine::Runtime runtime(std::move(*services));
  if (!o.level.empty() && !UseLevelFile(o.level)) return 1;
  runtime.SetScreenSize(o.width, o.height);
  Boot(runtime, o);
  if (script) return script->RunHeadless(runtime);
  int frames = o.frames > 0 ? o.frames : kDefaultHeadlessFrames;
  for (int i = 0; i < frames; ++i) runtime.Frame(engine::HeadlessHarness::kFrameSeconds, {});
  return 0;
}

int GameApp::RunHeadlessPlay(const CommandLine& o, const std::string& assetDir) {
  std::string error;
  auto placement = HeadlessPlay::ParsePlacement(o.place, error);
  if (!placement) {
    std::fprintf(stderr, "cubeflood: %s\n", engine::PrintableText::Of(error).c_str());
    return 1;
  }
  // On the real services: --data-dir keeps what the play wrote.
  std::optional<engine::RuntimeServices> services = RealServices(o, assetDir, true);
  if (!services) return kFolderInUse;
  services->seed = o.seed.value_or(1);
  engine::HeadlessHarness h(std::move(*services), o.width, o.height);
  LevelLoadResult loaded = LevelLoader::LoadFile(o.level);
  if (!loaded.level) {
    for (const LevelError& e : loaded.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    return 1;
  }
  if (static_cast<int>(placement->size()) > loaded.level->moves) {
    std::fprintf(stderr, "cubeflood: %zu placements for a tray of %d cubes\n", placement->size(), loaded.level->moves);
    return 1;
  }
  LevelAssetCreate::Load()->UseSingleLevel(*loaded.level);
  LevelAssetCreate::Load()->debugKeys = o.debugKeys;
  GameScenes::Register(h.GetRuntime().Scenes());
  h.GetRuntime().Scenes().LoadScene(GameScenes::kGame);
  h.GetRuntime().Scenes().ApplyPendingLoad(h.GetRuntime().GetWorld());
  double start = engine::Time::Now();
  h.Step();  // the level is built before the first frame
  if (!HeadlessPlay::Play(h, *placement, error)) {
    std::fprintf(stderr, "cubeflood: %s\n", error.c_str());
    return 1;
  }
  nlohmann::ordered_json report = HeadlessPlay::Report(start);
  // Given a data folder the play is a real one: a win is claimed and kept.
  if (!o.dataDir.empty() && report["outcome"] == "win") {
    if (!HeadlessPlay::Claim(h, error)) {
      std::fprintf(stderr, "cubeflood: %s\n", error.c_str());
      return 1;
    }
    report["claimed"] = {{"level", GameManager::Level()}, {"totalCoin", GameManager::TotalCoin()}};
  }
  std::printf("%s: %s\n", o.level.c_str(), report["outcome"].get<std::string>().c_str());
  if (!o.report.empty() && !engine::FileSystem::WriteWholeFile(o.report, report.dump() + "\n", &error)) {
    std::fprintf(stderr, "cubeflood: cannot write the report: %s\n", engine::PrintableText::Of(error).c_str());
    return 1;
  }
  return 0;
}

}  // namespace game
