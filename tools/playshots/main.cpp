// Plays a level through the real scene and saves screenshots at chosen game
// times, so a designer (or a reviewer) can look at a level's whole road:
//   playshots --level F [--place "X,Y;..."] [--coins N] [--at 0.5,3,6] --out DIR
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/scene/SceneRenderer.h"
#include "game/board/CubeGeometry.h"
#include "game/content/GameScenes.h"
#include "game/core/GameInfo.h"
#include "game/core/LevelAssetCreate.h"
#include "game/diagnostics/HeadlessPlay.h"
#include "game/rules/LevelLoader.h"

namespace {

// Whole text as a number; false on anything else ("abc", "3x", "", out of range).
bool ParseInt(const std::string& text, int& out) {
  // Parsing stops at the first character that cannot belong to the number, so "3x" gives no error
  // code but leaves end short of the text's end. out may already hold 3 then, so callers must not
  // use it after a false return.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}
bool ParseSeconds(const std::string& text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan" as floats. An infinite time would keep the play loop in
  // main from ending, so only finite times from zero up pass.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(out) && out >= 0;
}

constexpr const char* kUsage =
    "usage: playshots --level FILE [--place \"X,Y;X,Y\"] [--coins N] [--at 0.5,3,6] [--out DIR]\n"
    "  plays the level through the real scene, dropping the tray's cubes on the tiles\n"
    "  given, and saves DIR/shot_K.png at each game time of --at (DIR defaults to .)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "playshots: %s\n", engine::PrintableText::Of(message).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string level, place, out = ".", at = "0.5";
  int coins = 0;
  for (int i = 1; i < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    }
    if (i + 1 >= argc) return Fail(a + " needs a value");
    std::string v = argv[i + 1];
    if (a == "--level")
      level = v;
    else if (a == "--place")
      place = v;
    else if (a == "--out")
      out = v;
    else if (a == "--at")
      at = v;
    else if (a == "--coins") {
      if (!ParseInt(v, coins)) return Fail("--coins takes a whole number, not '" + v + "'");
    } else {
      return Fail("unknown option " + a);
    }
  }
  std::vector<float> times;
  std::stringstream ss(at);
  for (std::string t; std::getline(ss, t, ',');) {
    float seconds = 0;
    if (!ParseSeconds(t, seconds)) return Fail("--at takes game times in seconds (0.5,3), not '" + t + "'");
    times.push_back(seconds);
  }
  std::vector<game::GridCoord> drops;
  std::string error;
  if (!place.empty()) {
    auto parsed = game::HeadlessPlay::ParsePlacement(place, error);
    if (!parsed) return Fail("--place: " + error);
    drops = *parsed;
  }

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
  engine::SceneRenderer renderer(*backend, h.GetRuntime().Res(), game::CubeGeometry::Mesh(),
                                 h.GetRuntime().Res().PathOf(game::kGameFont));
  engine::RenderFrame frame;
  h.Step();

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
      if (!backend->SavePng(path)) return Fail("cannot write " + path);
      std::printf("%s at %.2f s\n", path.c_str(), engine::Time::Now() - start);
      window->Present();
      ++next;
    }
  }
  return 0;
}
