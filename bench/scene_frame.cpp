// Cost of one frame of N numbered cubes made from the game's cube template,
// through the path the game draws with: world -> SceneRenderer draw list ->
// backend batching (and, for GL, the draw and the present). Reports the time
// per frame and the draw calls, which must not grow with N. Run with
// SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/scene/SceneRenderer.h"
#include "game/board/CubeGeometry.h"
#include "tests/game/content/NumberedCubeBoard.h"

namespace {

// A board in its own runtime, stepped once so cameras and canvases are placed.
struct Board {
  explicit Board(int cubes, glm::ivec2 screen) : harness(Options(screen)) {
    content_test::BuildNumberedCubeBoard(harness.GetRuntime().GetWorld(), cubes);
    harness.Step();
  }
  static engine::HeadlessHarness::Options Options(glm::ivec2 screen) {
    engine::HeadlessHarness::Options o;
    o.width = screen.x;
    o.height = screen.y;
    return o;
  }
  void Build(engine::SceneRenderer& renderer) {
    engine::Runtime& r = harness.GetRuntime();
    renderer.Build(r.GetWorld(), r.Ui(), r.ScreenSize(), frame);
  }
  engine::HeadlessHarness harness;
  engine::RenderFrame frame;
};

void Report(benchmark::State& state, const engine::RenderBackend& backend, const engine::RenderFrame& frame) {
  const engine::FrameStats& stats = backend.Stats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["quads"] = static_cast<double>(frame.worldQuads.size() + frame.screenQuads.size());
}

void BM_SceneFrameHeadless(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  Board board(static_cast<int>(state.range(0)), {540, 960});
  engine::HeadlessRenderBackend backend;
  engine::SceneRenderer renderer(backend, board.harness.GetRuntime().Res(), game::CubeGeometry::Mesh());
  for (auto _ : state) {
    board.Build(renderer);
    backend.Render(board.frame);
  }
  Report(state, backend, board.frame);
}
BENCHMARK(BM_SceneFrameHeadless)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameGl(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  static std::unique_ptr<engine::Window> window;
  static std::unique_ptr<engine::GlRenderBackend> backend;
  if (!window) {
    engine::WindowOptions options;
    options.vsync = false;
    window = engine::Window::Create(options);
    if (window) backend = engine::GlRenderBackend::Create();
  }
  if (!backend) {
    state.SkipWithError("no GL ES 3.0 context (try SDL_VIDEODRIVER=offscreen)");
    return;
  }
  Board board(static_cast<int>(state.range(0)), window->DrawableSize());
  engine::SceneRenderer renderer(*backend, board.harness.GetRuntime().Res(), game::CubeGeometry::Mesh());
  for (auto _ : state) {
    window->PollInput();
    board.Build(renderer);
    backend->Render(board.frame);
    window->Present();
  }
  Report(state, *backend, board.frame);
}
// Real time: the software rasteriser draws on threads of its own.
BENCHMARK(BM_SceneFrameGl)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
