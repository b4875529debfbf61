// The game's numbered cubes through the real scene renderer and batching,
// counted on the headless backend.
#include <gtest/gtest.h>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/scene/SceneRenderer.h"
#include "game/board/CubeGeometry.h"
#include "tests/game/content/NumberedCubeBoard.h"

namespace {

struct BoardFrame {
  engine::FrameStats stats;
  size_t textQuads = 0;
};

BoardFrame DrawBoard(int cubes) {
  engine::Log::SetQuiet(true);
  engine::HeadlessHarness harness;
  engine::Runtime& runtime = harness.GetRuntime();
  content_test::BuildNumberedCubeBoard(runtime.GetWorld(), cubes);
  harness.Step();
  engine::HeadlessRenderBackend backend;
  engine::SceneRenderer renderer(backend, runtime.Res(), game::CubeGeometry::Mesh());
  engine::RenderFrame frame;
  renderer.Build(runtime.GetWorld(), runtime.Ui(), runtime.ScreenSize(), frame);
  backend.Render(frame);
  BoardFrame out{backend.Stats()};
  for (const auto* quads : {&frame.worldQuads, &frame.screenQuads})
    for (const engine::Quad& q : *quads) out.textQuads += q.kind == engine::QuadKind::SdfText;
  engine::Log::SetQuiet(false);
  return out;
}

TEST(SceneRenderer, DrawCallsStayTheSameFromOneHundredToTwoThousandNumberedCubes) {
  const BoardFrame few = DrawBoard(100);
  const BoardFrame many = DrawBoard(2000);
  // Every cube and every number is in the frame...
  EXPECT_EQ(many.stats.instances - few.stats.instances, 1900);
  EXPECT_GE(few.textQuads, 100u);
  EXPECT_GE(many.textQuads - few.textQuads, 1900u);
  // ...in as many draw calls either way, but for the cubes small enough to be
  // drawn with the low-detail mesh: one more batch in the shadow pass and one
  // in the main pass, however many cubes there are.
  constexpr int kLowDetailBatches = 2;
  EXPECT_GT(few.stats.drawCalls, 0);
  EXPECT_LE(many.stats.drawCalls, few.stats.drawCalls + kLowDetailBatches);
  EXPECT_LT(double(many.stats.triangles) / 2000, 0.5 * double(few.stats.triangles) / 100)
      << "the far cubes of the big board are drawn with fewer triangles";
}

}  // namespace
