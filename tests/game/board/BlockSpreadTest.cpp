// Captures by drop and by the spread, played through the real scene.
#include <map>

#include "engine/core/Time.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioContinously.h"
#include "game/board/Extention.h"
#include "game/core/UpperPanel.h"
#include "tests/game/Scenario.h"

namespace {

using game::BlockType;

class BlockSpreadTest : public Scenario {
 protected:
  static float Height(engine::GameObject& cube) {
    return cube.GetComponent<engine::MeshRenderer>()->GetBlendShapeWeight(0);
  }
  static float HolderY(engine::GameObject& cube) {
    return cube.GetTransform().GetChild(0).Owner().GetComponent<engine::RectTransform>()->AnchoredPosition3D().y;
  }
};

struct SpreadCase {
  const char* what;
  const char* level;
  std::vector<game::GridCoord> drops;  // tray slot order
  const char* board;                   // after the spread, as BoardText()
};

TEST_F(BlockSpreadTest, FillsTheBoardFromEveryOwnerAtOnce) {
  const SpreadCase cases[] = {
      {"opponent first in the first ring; the rest ends in one ring",
       "moves 2\nvalues 1 2\ngrid\nR1 . . . .\n",
       {{2, 0}, {4, 0}},
       "R1 R2 Y1 Y2 Y2"},
      {"a later ring goes to the front that was captured first",
       "moves 1\nvalues 1\ngrid\nR1 . . . .\n",
       {{4, 0}},
       "R1 R2 R3 Y2 Y1"},
      {"weight does not win ties", "moves 1\nvalues 9\ngrid\nR1 . .\n", {{2, 0}}, "R1 R2 Y9"},
      {"player tiles spread in placement order", "moves 2\nvalues 5 1\ngrid\n. . .\n", {{0, 0}, {2, 0}}, "Y5 Y6 Y1"},
      {"opponents spread in reading order, not by colour",
       "moves 1\nvalues 1\ngrid\nP3 . R1 _ .\n",
       {{4, 0}},
       "P3 P4 R1 _ Y1"},
      {"weights grow one per step along a corridor",
       "moves 1\nvalues 1\ngrid\nR5 . . . . _ .\n",
       {{6, 0}},
       "R5 R6 R7 R8 R9 _ Y1"},
      {"rings reach round corners",
       "moves 1\nvalues 2\ngrid\n. . .\n. _ .\nO1 _ .\n",
       {{2, 0}},
       "O3 O4 Y4 / O2 _ Y3 / O1 _ Y2"},
  };
  for (const SpreadCase& c : cases) {
    SCOPED_TRACE(c.what);
    BootLevels({c.level});
    for (size_t i = 0; i < c.drops.size(); ++i) Drop(static_cast<int>(i), c.drops[i].x, c.drops[i].y);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(BoardText(), c.board);
    EXPECT_EQ(Grid().Round().PendingCount(), 0);
  }
}

TEST_F(BlockSpreadTest, BoardFullAfterOneRingResolvesAtTheLastCapture) {
  BootLevels({"moves 2\nvalues 1 2\ngrid\nR1 . . . .\n"});
  Drop(0, 2, 0);
  Drop(1, 4, 0);
  ASSERT_TRUE(harness->StepUntil([this] { return Grid().SpreadStarted(); }, 1.0f));
  // Both captures and the resolution happened in the frame the spread started.
  EXPECT_EQ(BoardText(), "R1 R2 Y1 Y2 Y2");
  EXPECT_EQ(Grid().Times().resolved, Grid().Times().spreadStart);
  EXPECT_EQ(Grid().weightControlDict, (std::map<BlockType, int>{{BlockType::Player, 5}, {BlockType::RedEnemy, 3}}));
  // The second drop came within the first one's settling time: its own settling
  // must not start the spread, and the slow motion, a second time.
  for (int frame = 0; frame < 60; ++frame) {
    harness->Step();
    ASSERT_EQ(engine::Time::TimeScale(), 1.0f) << "frame " << frame;
  }
  EXPECT_EQ(PlaysOf("SlowMotion"), 1);
}

// Game and real seconds of each capture along "R5 . . . ." and of the last drop.
struct Timeline {
  double drop = 0, dropUnscaled = 0;
  std::vector<double> game, real;
};

TEST_F(BlockSpreadTest, OneRingPerStepInGameTime) {
  struct Case {
    bool slowMotion;
    float setSeconds;  // 0: the level manager's own
    double stepSeconds;
  };
  constexpr double kFrame = engine::HeadlessHarness::kFrameSeconds;
  // Half a second between rings unless a level manager says otherwise.
  for (Case c : {Case{true, 0.0f, 0.5}, Case{false, 0.0f, 0.5}, Case{true, 0.25f, 0.25}}) {
    SCOPED_TRACE(std::string(c.slowMotion ? "slow motion, " : "no slow motion, ") + std::to_string(c.stepSeconds));
    BootLevels({"moves 1\nvalues 1\ngrid\nR5 . . . . _ .\n"});
    if (c.setSeconds > 0.0f) game::LevelManager::instance->spreadMovementTime = c.setSeconds;
    if (!c.slowMotion) {
      engine::Destroy(game::AudioContinously::instance->Owner());
      harness->Step();
    }
    Drop(0, 6, 0);
    Timeline t{engine::Time::Now(), engine::Time::UnscaledNow(), {}, {}};
    for (int x = 1; x <= 4; ++x) {
      ASSERT_TRUE(harness->StepUntil([&] { return Tile(x, 0).Type() != BlockType::Null; }, 10.0f)) << x;
      t.game.push_back(engine::Time::Now());
      t.real.push_back(engine::Time::UnscaledNow());
    }
    // The last drop's bounce, then the spread.
    EXPECT_NEAR(t.game[0] - t.drop, 0.3, 2 * kFrame);
    for (size_t i = 1; i < t.game.size(); ++i) EXPECT_NEAR(t.game[i] - t.game[i - 1], c.stepSeconds, 2 * kFrame) << i;
    double firstRingReal = t.real[1] - t.real[0];
    if (c.slowMotion) {
      // The first ring runs at well under full speed; the clock is back at full speed by the last.
      EXPECT_GT(firstRingReal, c.stepSeconds * 1.25);
    } else {
      EXPECT_NEAR(firstRingReal, c.stepSeconds, 2 * kFrame);
    }
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(BoardText(), "R5 R6 R7 R8 R9 _ Y1");
  }
}

TEST_F(BlockSpreadTest, DropsMarkTheMoveIconsInOrder) {
  BootLevels({"moves 2\nvalues 1 1\ngrid\nR1 . . . . .\n"});
  engine::Transform& icons = game::UpperPanel::instance->movementPanel->GetTransform();
  auto mark = [&](int i) -> engine::Transform& { return icons.GetChild(i).GetChild(0); };
  ASSERT_FALSE(mark(0).Owner().ActiveSelf());
  ASSERT_FALSE(mark(1).Owner().ActiveSelf());

  Drop(0, 5, 0);
  EXPECT_TRUE(mark(0).Owner().ActiveSelf());
  EXPECT_FALSE(mark(1).Owner().ActiveSelf());
  harness->StepSeconds(0.25f);
  EXPECT_EQ(mark(0).LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(Grid().Round().movementCount, 1);

  Drop(1, 3, 0);
  EXPECT_TRUE(mark(1).Owner().ActiveSelf());
  EXPECT_EQ(Grid().Round().movementCount, 0);
  EXPECT_EQ(Grid().Round().movementCountUsed, 2);
  // After the spread starts the row of icons fades and goes.
  ASSERT_TRUE(harness->StepUntil([this] { return Grid().SpreadStarted(); }, 1.0f));
  harness->StepSeconds(0.35f);
  EXPECT_FALSE(game::UpperPanel::instance->movementPanel->ActiveSelf());
}

TEST_F(BlockSpreadTest, CubesGrowToTheirWeightAsTheSpreadRuns) {
  BootLevels({"moves 1\nvalues 3\ngrid\nR2 . . _ .\n"});
  Drop(0, 4, 0);
  engine::GameObject& red = *Tile(0, 0).Cube();
  engine::GameObject& mine = *Tile(4, 0).Cube();
  ASSERT_FLOAT_EQ(Height(mine), 36.0f);  // set in the tray
  ASSERT_TRUE(harness->StepUntil([this] { return Grid().SpreadStarted(); }, 1.0f));
  harness->Step();
  // Every source grows over one step; its number restarts from the cube's base.
  EXPECT_LT(HolderY(red), 0.201f + 0.008f * 24 * 0.2f);
  EXPECT_LT(HolderY(mine), 0.201f + 0.008f * 36 * 0.2f);
  EXPECT_FLOAT_EQ(Height(mine), 36.0f);
  EXPECT_EQ(Tile(1, 0).Cube()->GetComponent<game::BeveledCube>()->numberText->GetText(), "3");

  ASSERT_TRUE(PlayOut());
  ASSERT_EQ(BoardText(), "R2 R3 R4 _ Y3");
  for (const game::Block* b : Grid().allBlockList) {
    if (b->Type() == BlockType::Null) continue;
    SCOPED_TRACE("tile " + std::to_string(b->blockCoord.x));
    engine::GameObject& cube = *b->Cube();
    EXPECT_NEAR(Height(cube), 12.0f * b->Weight(), 1e-3f);
    EXPECT_NEAR(HolderY(cube), 0.201f + 0.096f * b->Weight(), 1e-4f);
    EXPECT_EQ(cube.GetComponent<game::BeveledCube>()->numberText->GetText(), std::to_string(b->Weight()));
  }
}

}  // namespace

namespace {

TEST_F(BlockSpreadTest, ACapturedCubeStartsOverTheEdgeItCrosses) {
  // The start pose is half a grid step from the source whatever the board's
  // world scale: the cube tips over the shared edge, not inside its source.
  BootLevels({"moves 1\nvalues 1\ngrid\n. . .\n. R1 .\n. . .\n"});
  Drop(0, 0, 0);
  ASSERT_TRUE(harness->StepUntil([this] { return Grid().SpreadStarted(); }, 1.0f));
  const glm::vec3 source = Tile(1, 1).GetTransform().Position();
  for (game::GridCoord t : {game::GridCoord{1, 2}, {2, 1}, {1, 0}, {0, 1}}) {
    SCOPED_TRACE("to " + std::to_string(t.x) + "," + std::to_string(t.y));
    ASSERT_EQ(Tile(t.x, t.y).Type(), BlockType::RedEnemy);
    const glm::vec3 target = Tile(t.x, t.y).GetTransform().Position();
    const glm::vec3 start = Tile(t.x, t.y).Cube()->GetTransform().Position();
    const glm::vec3 edge = (source + target) * 0.5f;
    // One frame of the jump may have run.
    EXPECT_LT(glm::distance(glm::vec2(start.x, start.z), glm::vec2(edge.x, edge.z)),
              0.1f * glm::distance(source, target));
  }
}

}  // namespace
