// Cost of one frame of the board: N bevelled cubes, each with a two-glyph
// number label, on a tiled board with a HUD. Reports CPU time per frame and
// the draw calls, for the headless backend and the GL backend (offscreen
// window; run with SDL_VIDEODRIVER=offscreen where there is no display).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

constexpr float kBoardWidth = 5.0f;
constexpr int kGlyphsPerLabel = 2;
constexpr float kGlyphSize = 0.3f;

// Cubes in a square grid over the board, so every one is on screen.
render_test::Scene MakeScene(engine::RenderBackend& backend, int cubes) {
  render_test::Scene scene(backend);
  scene.AddBoard(5, 6);
  const int columns = static_cast<int>(std::ceil(std::sqrt(float(cubes))));
  const float pitch = kBoardWidth / columns;
  for (int i = 0; i < cubes; ++i) {
    const glm::vec3 p((i % columns + 0.5f) * pitch - kBoardWidth * 0.5f, 0, (i / columns + 0.5f) * pitch - 2.5f);
    engine::MeshInstance& cube = scene.AddCube(p, i % 6, 0, float(i % 5) * 12);
    cube.model = glm::scale(render_test::Scene::At(p), glm::vec3(pitch * 0.9f));
    const float top = pitch * 0.9f * (0.2f + float(i % 5) / 10.0f);
    for (int g = 0; g < kGlyphsPerLabel; ++g) {
      engine::Quad q;
      const float h = kGlyphSize * pitch * 0.5f;
      const glm::vec3 c = p + glm::vec3((g - 0.5f) * 2 * h, top, 0);
      q.corners = {c + glm::vec3(-h, 0, -h), c + glm::vec3(h, 0, -h), c + glm::vec3(h, 0, h), c + glm::vec3(-h, 0, h)};
      q.texture = scene.sdf;
      q.kind = engine::QuadKind::SdfText;
      q.sdf.pixelDistScale = render_test::kSdfScale;
      scene.frame.worldQuads.push_back(q);
    }
  }
  scene.AddScreenRect({20, 860}, {520, 940}, {0.1f, 0.12f, 0.2f, 0.85f});
  scene.AddSdfQuad({440, 900}, 60, glm::vec4(1), 3);
  return scene;
}

void Report(benchmark::State& state, const engine::FrameStats& stats) {
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}

void BM_HeadlessFrame(benchmark::State& state) {
  engine::HeadlessRenderBackend backend;
  const render_test::Scene scene = MakeScene(backend, static_cast<int>(state.range(0)));
  for (auto _ : state) backend.Render(scene.frame);
  Report(state, backend.Stats());
}
BENCHMARK(BM_HeadlessFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Render plus present, so the rasteriser's work is inside the frame.
void BM_GlFrame(benchmark::State& state) {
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
  const render_test::Scene scene = MakeScene(*backend, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window->PollInput();
    backend->Render(scene.frame);
    window->Present();
  }
  Report(state, backend->Stats());
}
BENCHMARK(BM_GlFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
