#include "game/app/GameApp.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/scene/AssetPreload.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/SqlitePreferences.h"
#include "game/app/PlayReadout.h"
#include "game/board/rules/LevelLoader.h"
#include "game/content/GameScenes.h"
#include "game/content/ShowcaseScene.h"
#include "game/core/GameInfo.h"
#include "game/core/LevelAssetCreate.h"
#include "game/diagnostics/HeadlessPlay.h"

namespace game {
namespace {

constexpr int kDefaultHeadlessFrames = 600;
// Names SDL's per-user folder: <user data>/CubeFlood/CubeFlood.
constexpr const char* kDataFolderName = "CubeFlood";

engine::RuntimeServices RealServices(const CommandLine& o, const std::string& assetDir, bool headless) {
  engine::DataDirectory data = engine::DataDirectory::Resolve(o.dataDir, kDataFolderName);
  if (!data.Ok()) engine::Log::Error(data.Error());
  if (!data.Path().empty()) engine::Log::OpenFile(data.File("log.txt"));
  engine::RuntimeServices s;
  s.dataDir = data.Path();
  s.assetDir = assetDir;
  s.preferences = std::make_unique<engine::SqlitePreferences>(data.File(engine::SqlitePreferences::kFileName));
  s.analytics = std::make_unique<engine::FileAnalytics>(data.File(engine::FileAnalytics::kFileName));
  s.audio = engine::CreateAudioDevice(headless);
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
  GameScenes::Register(runtime.Scenes());
  ShowcaseScene::Register(runtime.Scenes());
  runtime.Scenes().LoadScene(o.showcase ? ShowcaseScene::kIndex : GameScenes::kStartup);
  runtime.Start();
}

}  // namespace

int GameApp::Run(const CommandLine& o, const std::string& executablePath) {
  std::string assetDir = o.assetDir.empty() ? engine::Resources::FindAssetDir(executablePath) : o.assetDir;
  engine::Log::Info(std::string(kGameTitle) + " " + GameVersion() + ", assets in " + assetDir);
  if (o.headless) return RunHeadless(o, assetDir);
  return RunWindowed(o, assetDir);
}

int GameApp::RunWindowed(const CommandLine& o, const std::string& assetDir) {
  // Torn down from the bottom up: the loop lends the runtime its renderer, so
  // it goes while the window's GL context still exists, and the runtime last.
  struct WindowedRun {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::FrameLoop> loop;
    PlayReadout readout;
  };
  auto run = std::make_shared<WindowedRun>();
  // The scene is built first so its textures can be decoded, and the font
  // built, on other threads (where there are any) while the window and the GL
  // context open.
  run->runtime = std::make_unique<engine::Runtime>(RealServices(o, assetDir, false));
  engine::Runtime& runtime = *run->runtime;
  if (!o.level.empty() && !UseLevelFile(o.level)) return 1;
  runtime.SetScreenSize(o.width, o.height);
  Boot(runtime, o);
  auto preload = std::make_unique<engine::AssetPreload>(runtime.Res().TextureFiles(),
                                                        o.fontPath.empty() ? engine::Font::kDefaultPath : o.fontPath);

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
  run->loop = engine::FrameLoop::Create(runtime, *run->window, std::move(preload), {o.frames, o.screenshot});
  if (!run->loop) {
    std::fprintf(stderr, "cubeflood: the renderer could not start\n");
    return 2;
  }
  // In a browser this returns at once and the page's frames own the run.
  engine::MainLoop::Run([run] {
    const bool more = run->loop->RunFrame();
    run->readout.AfterFrame();
    return more;
  });
  return 0;
}

int GameApp::RunHeadless(const CommandLine& o, const std::string& assetDir) {
  if (!o.place.empty()) return RunHeadlessPlay(o, assetDir);
  engine::Log::Info("running headless (no window)");
  engine::Runtime runtime(RealServices(o, assetDir, true));
  if (!o.level.empty() && !UseLevelFile(o.level)) return 1;
  runtime.SetScreenSize(o.width, o.height);
  Boot(runtime, o);
  int frames = o.frames > 0 ? o.frames : kDefaultHeadlessFrames;
  for (int i = 0; i < frames; ++i) runtime.Frame(engine::HeadlessHarness::kFrameSeconds, {});
  return 0;
}

int GameApp::RunHeadlessPlay(const CommandLine& o, const std::string& assetDir) {
  std::string error;
  auto placement = HeadlessPlay::ParsePlacement(o.place, error);
  if (!placement) {
    std::fprintf(stderr, "cubeflood: %s\n", error.c_str());
    return 1;
  }
  engine::HeadlessHarness::Options ho;
  ho.assetDir = assetDir;
  ho.seed = o.seed.value_or(1);
  ho.width = o.width;
  ho.height = o.height;
  engine::HeadlessHarness h(ho);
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
  std::printf("%s: %s\n", o.level.c_str(), report["outcome"].get<std::string>().c_str());
  if (!o.report.empty()) {
    std::ofstream out(o.report);
    out << report.dump() << "\n";
    if (!out) {
      std::fprintf(stderr, "cubeflood: cannot write %s\n", o.report.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace game
