// The red refusal line shows on screen over every taken tile a carried cube
// can hang over, the front row's included, where the carried cube and the
// cube standing on the tile would otherwise hide it.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/LineRenderer.h"
#include "tests/game/RenderedScenario.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

using RefusalLineRenderTest = RenderedScenario<kWidth, kHeight>;

// Pixels that differ between two pictures of the same frame.
int Changed(const engine::PixelImage& a, const engine::PixelImage& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const glm::ivec4 p(a.At(x, y)), q(b.At(x, y));
      n += glm::abs(p.r - q.r) + glm::abs(p.g - q.g) + glm::abs(p.b - q.b) > 24;
    }
  return n;
}

TEST_F(RefusalLineRenderTest, TheLineShowsOverEveryTakenTile) {
  // Every tile taken but one, heavy cubes on the front row.
  BootLevels({"moves 1\nvalues 2\ngrid\nR1 P1 O1\nV2 . R2\nP6 O6 V6\n"});
  harness->StepSeconds(0.6f);
  Press(0);
  game::DragableController& drag = DragOf(*TrayCube(0));
  engine::LineRenderer& line = *drag.lineRenderer;
  for (const game::Block* tile : Grid().allBlockList) {
    if (tile->Type() == game::BlockType::Null) continue;
    const auto at = tile->blockCoord;
    SCOPED_TRACE("tile " + std::to_string(at.x) + "," + std::to_string(at.y));
    HoldOver(drag, at.x, at.y);
    ASSERT_TRUE(line.Enabled());
    ASSERT_EQ(drag.targetObject, nullptr) << "the tile is taken: the drop is refused";
    const engine::PixelImage with = Draw();
    line.SetEnabled(false);
    const engine::PixelImage without = Draw();
    line.SetEnabled(true);
    // A line 0.4 units wide over a couple of units of drop shows as a strip
    // some tens of pixels long.
    EXPECT_GT(Changed(with, without), 150) << "the refusal line is hidden";
  }
  Release();
}

}  // namespace
