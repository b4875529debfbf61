#include "game/rules/LevelStars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/LevelLoader.h"
#include "game/rules/Resolution.h"

namespace game {
namespace {

LevelDefinition Level(const std::string& text) {
  LevelLoadResult loaded = LevelLoader::Parse(text, "t.txt");
  EXPECT_TRUE(loaded.level) << (loaded.errors.empty() ? "" : loaded.errors[0].ToString());
  return loaded.level ? *loaded.level : LevelDefinition{};
}

// One-row boards with a red tile on the left and one cube: where the cube
// goes decides how much of the row the player floods first.
constexpr const char* kFiveRow = "moves 1\nvalues 4\ngrid\nR1 .  .  .  .\n";  // best +21
constexpr const char* kThreeRow = "moves 1\nvalues 5\ngrid\nR1 .  .\n";       // best +10
constexpr const char* kLosable = "moves 1\nvalues 3\ngrid\nR4 .  .  .\n";     // best +8, two tiles lose
constexpr const char* kTieBest = "moves 1\nvalues 2\ngrid\nR2 .\n";           // best is a tie the player takes

TEST(LevelStars, PlayedBoardsEarnStarsByTheirMargins) {
  struct Case {
    const char* board;
    int x;
    std::int64_t margin;
    int stars;
  } cases[] = {
      {kFiveRow, 1, 21, 3},                        // the solver's best
      {kFiveRow, 2, 12, 2}, {kFiveRow, 3, 11, 2},  // exactly half of 21, rounded up
      {kFiveRow, 4, 3, 1},  {kThreeRow, 1, 10, 3}, {kThreeRow, 2, 2, 1},
      {kLosable, 1, 8, 3},  {kLosable, 2, -2, 0},  // a loss earns nothing
      {kTieBest, 1, 0, 3},                         // nothing better exists on this board
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.board) + " at " + std::to_string(c.x));
    LevelDefinition level = Level(c.board);
    StarThresholds t = LevelStars::Solve(level);
    BoardState board = level.MakeBoard();
    const std::vector<CubeDrop> drops{{0, {c.x, 0}}};
    ASSERT_TRUE(LevelSolver::Play(board, level.TrayCubes(), drops));
    Resolution result = Resolution::Of(board);
    EXPECT_EQ(result.Margin(), c.margin);
    EXPECT_EQ(LevelStars::Stars(result.PlayerWins(), result.Margin(), t), c.stars);
  }
}

TEST(LevelStars, ClearMarginIsHalfTheBestAndNeverATie) {
  struct Case {
    std::int64_t best;
    StarThresholds t;
  } cases[] = {{21, {11, 21}}, {10, {5, 10}}, {2, {1, 2}}, {1, {1, 1}}, {0, {0, 0}}, {-4, {0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(LevelStars::FromBestMargin(c.best), c.t) << "best " << c.best;
  // A tie the player takes is one star wherever anything better exists.
  EXPECT_EQ(LevelStars::Stars(true, 0, LevelStars::FromBestMargin(1)), 1);
  // Upgrades can beat the solver's best: still three.
  EXPECT_EQ(LevelStars::Stars(true, 40, LevelStars::FromBestMargin(21)), 3);
}

TEST(LevelStars, FingerprintFollowsTheBoardNotItsName) {
  LevelDefinition a = Level(kFiveRow);
  LevelDefinition named = Level(std::string("# a comment\nname Renamed\n") + kFiveRow);
  EXPECT_EQ(LevelStars::Fingerprint(a), LevelStars::Fingerprint(named));
  for (const char* changed : {"moves 1\nvalues 5\ngrid\nR1 .  .  .  .\n", "moves 1\nvalues 4\ngrid\nR2 .  .  .  .\n",
                              "moves 1\nvalues 4\ngrid\nP1 .  .  .  .\n", "moves 1\nvalues 4\ngrid\nR1 .  .  .  _\n",
                              "moves 1\nvalues 4\ngrid\n.  .  .  .  R1\n"})
    EXPECT_NE(LevelStars::Fingerprint(a), LevelStars::Fingerprint(Level(changed))) << changed;
}

TEST(LevelStars, TableReadsBackAndReportsBadLines) {
  LevelDefinition a = Level(kFiveRow);
  std::string text = "# made by the tool\n" + LevelStars::TableLine("five.txt", a, {11, 21}) +
                     "\n"
                     "broken.txt 3\n"
                     "inverted.txt 9 4 00ff\n"
                     "\n"
                     "hex.txt 1 2 nothex\n";
  std::vector<LevelError> errors;
  auto table = LevelStars::ParseTable(text, "stars.txt", errors);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table["five.txt"].thresholds, (StarThresholds{11, 21}));
  EXPECT_EQ(table["five.txt"].fingerprint, LevelStars::Fingerprint(a));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].line, 3);
  EXPECT_EQ(errors[1].line, 4);
  EXPECT_EQ(errors[2].line, 6);
  EXPECT_EQ(errors[0].file, "stars.txt");
}

}  // namespace
}  // namespace game
