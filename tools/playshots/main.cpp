// Plays a level through the real scene and saves screenshots at chosen game
// times, so a designer (or a reviewer) can look at a level's whole road:
//   playshots --level F [--place "X,Y;..."] [--coins N] [--at 0.5,3,6] --out DIR
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/scene/SceneRenderer.h"
#include "game/board/rules/LevelLoader.h"
#include "game/content/GameScenes.h"
#include "game/core/LevelAssetCreate.h"
#include "game/diagnostics/HeadlessPlay.h"

int main(int argc, char** argv) {
  std::string level, place, out = ".", at = "0.5";
  int coins = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--level") level = v;
    else if (a == "--place") place = v;
    else if (a == "--out") out = v;
    else if (a == "--at") at = v;
    else if (a == "--coins") coins = std::stoi(v);
    else {
      std::fprintf(stderr, "playshots: unknown option %s\n", a.c_str());
      return 1;
    }
  }
  std::vector<float> times;
  std::stringstream ss(at);
  for (std::string t; std::getline(ss, t, ',');) times.push_back(std::stof(t));

  auto window = engine::Window::Create({.title = "playshots", .offscreen = true});
  if (!window) return 2;
  auto backend = engine::GlRenderBackend::Create();
  if (!backend) return 2;
  engine::HeadlessHarness::Options options;
  options.preferences = {{"totalCoin", coins}};
  engine::HeadlessHarness h(options);
  glm::ivec2 size = window->DrawableSize();
  h.GetRuntime().SetScreenSize(size.x, size.y);
  if (!level.empty()) {
    auto loaded = game::LevelLoader::LoadFile(level);
    if (!loaded.level) {
      for (auto& e : loaded.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
      return 1;
    }
    game::LevelAssetCreate::Load()->UseSingleLevel(*loaded.level);
  }
  game::GameScenes::Register(h.GetRuntime().Scenes());
  h.GetRuntime().Scenes().LoadScene(game::GameScenes::kGame);
  h.GetRuntime().Scenes().ApplyPendingLoad(h.GetRuntime().GetWorld());
  double start = engine::Time::Now();
  engine::SceneRenderer renderer(*backend, h.GetRuntime().Res());
  engine::RenderFrame frame;
  h.Step();

  std::vector<game::GridCoord> drops;
  std::string error;
  if (!place.empty()) drops = *game::HeadlessPlay::ParsePlacement(place, error);
  size_t next = 0, dropped = 0;
  float last = times.empty() ? 0 : times.back();
  while (engine::Time::Now() - start <= last + 1e-3) {
    if (dropped < drops.size() && engine::Time::Now() - start > 0.3 + 0.6 * static_cast<double>(dropped)) {
      if (!game::HeadlessPlay::DragCube(h, static_cast<int>(dropped), drops[dropped], error)) {
        std::fprintf(stderr, "playshots: %s\n", error.c_str());
        return 1;
      }
      ++dropped;
    }
    h.Step();
    while (next < times.size() && engine::Time::Now() - start >= times[next]) {
      renderer.Build(h.GetRuntime().GetWorld(), h.GetRuntime().Ui(), size, frame);
      backend->Render(frame);
      std::string path = out + "/shot_" + std::to_string(next) + ".png";
      backend->SavePng(path);
      std::printf("%s at %.2f s\n", path.c_str(), engine::Time::Now() - start);
      window->Present();
      ++next;
    }
  }
  return 0;
}
