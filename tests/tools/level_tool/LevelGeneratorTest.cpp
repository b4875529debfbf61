#include "tools/level_tool/LevelGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/rules/LevelChecks.h"
#include "game/rules/LevelLoader.h"
#include "tools/level_tool/LevelCurve.h"

namespace game {
namespace {

// Returns by value, so a test can change its copy without touching another's. The seed is fixed to
// keep runs repeatable.
GeneratorSettings Small() {
  GeneratorSettings s;
  s.columns = {4, 5};
  s.rows = {5, 6};
  s.rivals = {2, 3};
  s.moves = {1, 2};
  s.holes = {0, 2};
  s.shareMin = 0.10;
  s.shareMax = 0.40;
  s.seed = 7;
  s.count = 6;
  s.maxProposals = 4000;
  return s;
}

TEST(LevelGenerator, KeepsOnlyBoardsThatResolveAndLandInTheTarget) {
  const GeneratorSettings settings = Small();
  const GeneratorRun run = LevelGenerator(settings).Run();
  ASSERT_EQ(static_cast<int>(run.kept.size()), settings.count) << "proposed " << run.proposed;
  EXPECT_GE(run.proposed, run.solved);
  EXPECT_GE(run.solved, run.kept.size());
  for (const GeneratedLevel& g : run.kept) {
    SCOPED_TRACE(g.text);
    // The printed text is the board that was judged, and it solves the same again.
    const LevelLoadResult loaded = LevelLoader::Parse(g.text, "kept.txt");
    ASSERT_TRUE(loaded.level);
    const LevelDefinition& level = *loaded.level;
    EXPECT_TRUE(LevelChecks::Warnings(level).empty());
    const SolveSummary s = LevelSolver::Solve(level);
    EXPECT_EQ(s.wins, g.summary.wins);
    EXPECT_EQ(s.placements, g.summary.placements);
    EXPECT_EQ(s.stuck + s.fullBeforeSpread, 0u);
    EXPECT_TRUE(s.WinningDropsInSlotOrder());
    EXPECT_GE(s.WinShare(), settings.shareMin);
    EXPECT_LE(s.WinShare(), settings.shareMax);
    EXPECT_GE(level.columns, settings.columns.lo);
    EXPECT_LE(level.columns, settings.columns.hi);
    EXPECT_GE(level.rows, settings.rows.lo);
    EXPECT_LE(level.rows, settings.rows.hi);
    EXPECT_GE(level.moves, settings.moves.lo);
    EXPECT_LE(level.moves, settings.moves.hi);
    std::set<BlockType> rivals;
    for (const TileSetup& t : level.tiles)
      if (t.owner != BlockType::Null) rivals.insert(t.owner);
    EXPECT_GE(static_cast<int>(rivals.size()), settings.rivals.lo);
    EXPECT_LE(static_cast<int>(rivals.size()), settings.rivals.hi);
    EXPECT_NE(g.text.find("# win share "), std::string::npos);
    // Clear wins, few ties, and +1 CUBE helps without solving the board.
    EXPECT_EQ(LevelCurve::TieProblem(s), "");
    EXPECT_LT(s.tieWins * 3, s.wins);
    ASSERT_TRUE(level.CanAddCube());
    const double upgraded = LevelSolver::Solve(level.WithAddedCube()).WinShare();
    EXPECT_GT(upgraded, s.WinShare());
    EXPECT_LE(upgraded, std::max(0.5, s.WinShare() + 0.35));
  }
}

TEST(LevelGenerator, SameSeedSameBoardsWhateverTheThreads) {
  GeneratorSettings one = Small();
  one.jobs = 1;
  GeneratorSettings three = Small();
  three.jobs = 3;
  const GeneratorRun a = LevelGenerator(one).Run();
  const GeneratorRun b = LevelGenerator(three).Run();
  ASSERT_EQ(a.kept.size(), b.kept.size());
  for (std::size_t i = 0; i < a.kept.size(); ++i) EXPECT_EQ(a.kept[i].text, b.kept[i].text);
  GeneratorSettings other = Small();
  other.seed = 8;
  // Without this a generator that ignored its seed would pass the comparison above.
  EXPECT_NE(LevelGenerator(other).Run().kept.front().text, a.kept.front().text);
}

TEST(LevelGenerator, MirroredWallsAndHeavyRival) {
  GeneratorSettings s = Small();
  s.mirror = true;
  s.walls = {1, 1};
  s.heavy = {20, 20};
  s.shareMin = 0.0;
  s.shareMax = 1.0;
  for (std::uint64_t i = 0; i < 40; ++i) {
    const std::optional<std::string> text = LevelGenerator(s).Propose(i);
    if (!text) continue;  // the wall cut the board apart
    const LevelLoadResult loaded = LevelLoader::Parse(*text, "proposal.txt");
    ASSERT_TRUE(loaded.level) << *text;
    const BoardState board = loaded.level->MakeBoard();
    const int columns = loaded.level->columns;
    bool heavy = false;
    for (int t = 0; t < board.TileCount(); ++t) {
      const GridCoord c = board.Coord(t);
      EXPECT_NE(board.IndexOf({columns - 1 - c.x, c.y}), BoardLayout::kNoTile) << "not symmetric:\n" << *text;
      heavy = heavy || (!board.IsEmpty(t) && board.Weight(t) == 20);
    }
    EXPECT_TRUE(heavy) << *text;
    EXPECT_LT(static_cast<int>(loaded.level->tiles.size()), loaded.level->columns * loaded.level->rows) << "no wall:\n"
                                                                                                        << *text;
  }
}

TEST(LevelGenerator, RefusesUnusableSettings) {
  struct Case {
    const char* what;
    void (*spoil)(GeneratorSettings&);
  };
  const Case cases[] = {
      {"five rivals",
       [](GeneratorSettings& s) {
         s.rivals = {2, 5};
       }},
      {"no moves",
       [](GeneratorSettings& s) {
         s.moves = {0, 1};
       }},
      {"an empty size range",
       [](GeneratorSettings& s) {
         s.columns = {6, 5};
       }},
      {"a share range above 100%", [](GeneratorSettings& s) { s.shareMax = 1.5; }},
      {"a weightless cube",
       [](GeneratorSettings& s) {
         s.cubes = {0, 3};
       }},
      {"an empty margin range",
       [](GeneratorSettings& s) {
         s.margin = IntRange{5, 1};
       }},
  };
  EXPECT_EQ(LevelGenerator(Small()).Problem(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeneratorSettings s = Small();
    c.spoil(s);
    EXPECT_NE(LevelGenerator(s).Problem(), "");
  }
}

}  // namespace
}  // namespace game
