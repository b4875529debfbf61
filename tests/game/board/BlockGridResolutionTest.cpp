// The end of a level: totals, ranking rows, score canvases, crown, outcome and
// its report, played through the real scene.
#include "engine/audio/AudioSource.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "game/audio/AudioContinously.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/board/ScoreCanvasController.h"
#include "game/core/LevelAnalytics.h"
#include "game/ui/LosePanel.h"
#include "game/ui/VictoryPanel.h"
#include "tests/game/Scenario.h"

namespace {

using game::BlockType;
using Rows = std::vector<std::pair<std::string, int>>;

class BlockGridResolutionTest : public Scenario {
 protected:
  game::ScoreBoardPanel& Board() { return *game::ScoreBoardPanel::instance; }

  Rows ShownRows() {
    Rows rows;
    for (const game::ScoreBoardLine& line : Board().posList)
      if (line.row->ActiveSelf())
        rows.push_back({line.playerNameText->GetText(), std::stoi(line.scoreText->GetText())});
    return rows;
  }
  std::vector<game::ScoreCanvasController*> Canvases() {
    std::vector<game::ScoreCanvasController*> out;
    harness->GetRuntime().GetWorld().ForEachBehaviour<game::ScoreCanvasController>(
        [&](game::ScoreCanvasController& c) { out.push_back(&c); });
    return out;
  }
  static game::Block& TileUnder(game::ScoreCanvasController& canvas) {
    return *canvas.GetTransform().Parent()->Owner().GetComponent<game::Block>();
  }
  static engine::GameObject& CrownOf(game::ScoreCanvasController& canvas) { return *canvas.crown; }
  bool AnyCrown() {
    for (auto* c : Canvases())
      if (CrownOf(*c).ActiveSelf()) return true;
    return false;
  }
  bool BoardShown() { return Board().GetTransform().GetChild(0).Owner().ActiveSelf(); }
  const engine::AnalyticsEvent* Finished() {
    for (const auto& e : harness->AnalyticsEvents().Events())
      if (e.name == game::LevelAnalytics::kFinished) return &e;
    return nullptr;
  }
};

// One played level and the end expected of it; reported is the score sent to analytics, which on a
// loss differs from the total.
struct OutcomeCase {
  const char* what;
  const char* level;
  game::GridCoord drop;
  Rows rows;  // top to bottom
  bool win;
  float reported;
};

TEST_F(BlockGridResolutionTest, RanksTotalsCrownsAndReportsTheOutcome) {
  const OutcomeCase cases[] = {
      // On equal totals the board heads with the colour the tie-break gives the level to.
      {"equal totals, red's first tile earlier: the player wins",
       "moves 1\nvalues 30\ngrid\nR11 R9 .\n_ _ .\n",
       {2, 0},
       {{"YOU", 30}, {"Tina", 30}},
       true,
       30.0f},
      {"equal totals, the player's first tile earlier: the player loses",
       "moves 1\nvalues 30\ngrid\n_ _ .\nR11 R9 .\n",
       {2, 1},
       {{"Tina", 30}, {"YOU", 30}},
       false,
       7.0f},
      {"a loss reports a quarter, truncated",
       "moves 1\nvalues 37\ngrid\nR1000 . _ .\n",
       {3, 0},
       {{"Tina", 2001}, {"YOU", 37}},
       false,
       9.0f},
      {"a win reports the whole total",
       "moves 1\nvalues 37\ngrid\nR1 . _ .\n",
       {3, 0},
       {{"YOU", 37}, {"Tina", 3}},
       true,
       37.0f},
      {"a board the player owns alone", "moves 1\nvalues 1\ngrid\n. . .\n", {0, 0}, {{"YOU", 6}}, true, 6.0f},
      {"every colour on the board",
       "moves 1\nvalues 1\ngrid\nV4 P2 O3 R5 _ .\n",
       {5, 0},
       {{"Tina", 5}, {"Rebecca", 4}, {"Nancy", 3}, {"Agnes", 2}, {"YOU", 1}},
       false,
       0.0f},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.what);
    BootLevels({c.level});
    Drop(0, c.drop.x, c.drop.y);
    ASSERT_TRUE(PlayOut());

    EXPECT_EQ(ShownRows(), c.rows);
    EXPECT_TRUE(BoardShown());
    const auto& mats = Grid().Asset()->beveledBoxMats;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const game::ScoreBoardLine& line = Board().posList[i];
      BlockType owner =
          *game::OwnerFromName(std::find_if(game::kOwners.begin(), game::kOwners.end(), [&](const game::OwnerInfo& o) {
                                 return o.display == line.playerNameText->GetText();
                               })->name);
      EXPECT_EQ(line.colorImage->color, mats[static_cast<size_t>(owner)]) << line.playerNameText->GetText();
    }
    EXPECT_EQ(Grid().Winner() == BlockType::Player, c.win);
    EXPECT_EQ(game::LevelManager::instance->totalScore, [&] {
      for (const auto& [name, total] : c.rows)
        if (name == "YOU") return total;
      return -1;
    }());
    const engine::AnalyticsEvent* report = Finished();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(*report, game::LevelAnalytics::Finished(c.win, c.reported, 1));

    // One canvas per colour, counted up to that colour's total by the outcome;
    // the crown on the winner's. (Once a result card opens they give way to it.)
    auto canvases = Canvases();
    EXPECT_EQ(canvases.size(), c.rows.size());
    int crowns = 0;
    for (auto* canvas : canvases) {
      BlockType owner = TileUnder(*canvas).Type();
      int total = Grid().weightControlDict.at(owner);
      EXPECT_EQ(canvas->canvasTextMesh->GetText(), std::to_string(total));
      EXPECT_FLOAT_EQ(canvas->GetTransform().LocalScale().x, 1.0f + total * 0.2f / 100.0f);
      if (CrownOf(*canvas).ActiveSelf()) {
        ++crowns;
        EXPECT_EQ(owner, Grid().Winner());
      }
    }
    EXPECT_EQ(crowns, 1);
    for (auto* confetti : Grid().victoryConffetties) EXPECT_EQ(confetti->IsPlaying(), c.win);
    harness->StepSeconds(1.5f);
    EXPECT_EQ(game::VictoryPanel::instance->GetTransform().GetChild(0).Owner().ActiveSelf(), c.win);
    EXPECT_EQ(game::LosePanel::instance->GetTransform().GetChild(0).Owner().ActiveSelf(), !c.win);
  }
}

TEST_F(BlockGridResolutionTest, FiftyTilesCrownAtOnePointOneAndDecideAtTwoSeconds) {
  std::string level = "moves 1\nvalues 1\ngrid\n";
  // Red starts on the last text line, which is y 0, and the cube goes to the opposite corner at
  // (9, 4).
  for (int row = 0; row < 5; ++row) level += row == 4 ? "R1 . . . . . . . . .\n" : ". . . . . . . . . .\n";
  BootLevels({level});
  ASSERT_EQ(Grid().allBlockList.size(), 50u);
  Drop(0, 9, 4);

  // -1 stands for not seen yet. Each time is written once, on the first frame that shows its
  // event.
  double gate = -1, crown = -1, outcome = -1, labelsDone = -1;
  auto labelsHidden = [this] {
    for (const game::Block* b : Grid().allBlockList)
      if (b->Cube()->GetComponent<game::BeveledCube>()->numberText->Owner().ActiveSelf()) return false;
    return true;
  };
  for (int frame = 0; frame < 60 * 20 && outcome < 0; ++frame) {
    harness->Step();
    double now = engine::Time::Now();
    // The rows fill at the start of the counting, before the board is visible, so this frame is
    // the zero point for the times below.
    if (gate < 0 && !ShownRows().empty()) {
      gate = now;
      EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
      EXPECT_FALSE(AnyCrown());
      EXPECT_FALSE(BoardShown());
    }
    // Waits for the gate, so labels hidden earlier could not be mistaken for the end of the
    // counting.
    if (gate >= 0 && labelsDone < 0 && labelsHidden()) labelsDone = now;
    if (crown < 0 && AnyCrown()) crown = now;
    if (outcome < 0 && BoardShown()) {
      outcome = now;
      EXPECT_NE(Finished(), nullptr);
    }
  }
  ASSERT_GE(outcome, 0.0);
  constexpr double kFrame = engine::HeadlessHarness::kFrameSeconds;
  // The last label (tile 49) leaves at 0.98 s and lands 0.1 s later.
  EXPECT_NEAR(labelsDone - gate, 1.08, 2 * kFrame);
  // Events are noticed only after a whole step, hence the tolerance of two frames.
  EXPECT_NEAR(crown - gate, 1.1, 2 * kFrame);
  EXPECT_NEAR(outcome - gate, 2.0, 2 * kFrame);
  // Finished returns the first match, so being the last event too means that the report was sent
  // once and nothing followed it.
  EXPECT_EQ(Finished(), &harness->AnalyticsEvents().Events().back());

  // Every tile of the winning colour flashes, then goes back to its colour.
  std::vector<engine::Material*> winners;
  for (const game::Block* b : Grid().allBlockList)
    if (b->Type() == Grid().Winner()) winners.push_back(&b->Cube()->GetComponent<engine::MeshRenderer>()->material());
  ASSERT_FALSE(winners.empty());
  // One tile's colour serves as the reference for the whole group, taken before the flash begins.
  const glm::vec4 before = winners.front()->color;
  // The wait grows by 0.02 s per winning tile so that the last one has started too: 25 tiles make
  // 0.65 s. No tile may be back at its colour by then.
  harness->StepSeconds(0.02f * static_cast<float>(winners.size()) + 0.15f);
  for (engine::Material* m : winners) EXPECT_NE(m->color, before);
  // Another 2 s, after which each tile must have its exact old colour again.
  harness->StepSeconds(0.3f * 6 + 0.2f);
  for (engine::Material* m : winners) EXPECT_EQ(m->color, before);
}

TEST_F(BlockGridResolutionTest, ScoreCanvasStandsOverTheFirstHeaviestTile) {
  BootLevels({"moves 1\nvalues 1\ngrid\nR6 . _ R6 . _ .\n"});
  Drop(0, 6, 0);
  ASSERT_TRUE(PlayOut());
  // Both red groups end with a 7, at x 1 and x 4. The tie is what this test needs, so the board is
  // confirmed first.
  ASSERT_EQ(BoardText(), "R6 R7 _ R6 R7 _ Y1");
  for (auto* canvas : Canvases()) {
    game::Block& tile = TileUnder(*canvas);
    if (tile.Type() == BlockType::RedEnemy) {
      EXPECT_EQ(tile.blockCoord, (game::GridCoord{1, 0}));
      // The height follows the tile's weight: 7 gives 1.68 + 1.105 = 2.785, and the player's 1
      // gives 0.24 + 1.105 = 1.345.
      EXPECT_NEAR(canvas->GetTransform().LocalPosition().y, 12 * 7 * 0.02f + 1.105f, 1e-5f);
    } else {
      EXPECT_EQ(tile.blockCoord, (game::GridCoord{6, 0}));
      EXPECT_NEAR(canvas->GetTransform().LocalPosition().y, 12 * 1 * 0.02f + 1.105f, 1e-5f);
    }
  }
}

// Here board is the final text of the grid, where a dot is a tile that stayed empty.
struct StuckCase {
  const char* what;
  const char* level;
  game::GridCoord drop;
  const char* board;
  Rows rows;
};

// A board that can no longer change resolves as it stands, empty tiles counting for nobody.
TEST_F(BlockGridResolutionTest, BoardThatCannotChangeResolvesAsItStands) {
  const StuckCase cases[] = {
      {"the last move fills the board", "moves 1\nvalues 4\ngrid\nR1 .\n", {1, 0}, "R1 Y4", {{"YOU", 4}, {"Tina", 1}}},
      {"an empty tile out of every front's reach",
       "moves 1\nvalues 1\ngrid\nR1 . _ . _ .\n",
       {3, 0},
       "R1 R2 _ Y1 _ .",
       {{"Tina", 3}, {"YOU", 1}}},
      {"no owner next to an empty tile",
       "moves 1\nvalues 2\ngrid\nR1 _ . _ .\n",
       {2, 0},
       "R1 _ Y2 _ .",
       {{"YOU", 2}, {"Tina", 1}}},
  };
  for (const StuckCase& c : cases) {
    SCOPED_TRACE(c.what);
    BootLevels({c.level});
    Drop(0, c.drop.x, c.drop.y);
    double dropped = engine::Time::Now();
    ASSERT_TRUE(PlayOut(10.0f));
    // The bounce, at most one ring, then the counting.
    EXPECT_LT(engine::Time::Now() - dropped, 0.3 + 0.5 + 2.0 + 0.1);
    EXPECT_EQ(BoardText(), c.board);
    EXPECT_EQ(ShownRows(), c.rows);
    EXPECT_EQ(Canvases().size(), c.rows.size());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(game::AudioContinously::instance->GetComponent<engine::AudioSource>()->IsPlaying());
  }
}

}  // namespace
