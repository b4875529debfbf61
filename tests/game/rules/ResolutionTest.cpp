/*
 * Checks how a board is summed up into totals per owner, a ranking and a winner, above all when
 * owners tie. The tests build a one-row board with Row, hand it to Resolution::Of and read the
 * answers back. The order of the tiles is part of each case, because an owner's place in the
 * totals comes from its first tile and that place settles ties.
 */
#include "game/rules/Resolution.h"
#include "tests/game/rules/RowBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using namespace rows;

std::vector<std::string> RankingNames(const Resolution& r) {
  std::vector<std::string> out;
  for (const OwnerTotal& t : r.Ranking()) out.emplace_back(DisplayName(t.owner));
  return out;
}

// The winner is not simply the first ranked owner. With R 10+20 and Y 30 the ranking starts with
// Tina, who owns the first tile, but the winner is Y, the last of the tied owners. Swapping the
// tile order swaps both answers.
TEST(Resolution, TiesRankFirstKeyButCrownLastKey) {
  struct Case {
    const char* what;
    std::vector<std::pair<BlockType, int>> cells;
    std::vector<std::string> ranking;
    BlockType winner;
  };
  const Case cases[] = {
      {"red first, tie 30", {{R, 10}, {R, 20}, {Y, 30}}, {"Tina", "YOU"}, Y},
      {"player first, tie 30", {{Y, 30}, {R, 10}, {R, 20}}, {"YOU", "Tina"}, R},
      {"three-way tie", {{R, 5}, {Y, 5}, {P, 5}}, {"Tina", "YOU", "Agnes"}, P},
      {"lead kept past a smaller total", {{R, 10}, {Y, 10}, {P, 5}}, {"Tina", "YOU", "Agnes"}, Y},
      {"tie behind a smaller middle", {{R, 10}, {Y, 5}, {P, 10}}, {"Tina", "Agnes", "YOU"}, P},
      {"strictly greater first key", {{Y, 11}, {R, 10}}, {"YOU", "Tina"}, Y},
  };
  for (const Case& c : cases) {
    const Resolution r = Resolution::Of(Row(c.cells));
    EXPECT_EQ(RankingNames(r), c.ranking) << c.what;
    EXPECT_EQ(r.Winner(), c.winner) << c.what;
    EXPECT_EQ(r.PlayerWins(), c.winner == Y) << c.what;
  }
}

TEST(Resolution, TotalsKeyedByFirstTile) {
  const Resolution r = Resolution::Of(Row({{P, 2}, {Y, 4}, {P, 3}, {R, 9}, {Y, 1}}));
  ASSERT_EQ(r.Totals().size(), 3u);
  EXPECT_EQ(r.Totals()[0].owner, P);
  EXPECT_EQ(r.Totals()[0].total, 5);
  EXPECT_EQ(r.Totals()[1].owner, Y);
  EXPECT_EQ(r.Totals()[1].total, 5);
  EXPECT_EQ(r.Totals()[2].owner, R);
  EXPECT_EQ(r.PlayerTotal(), 5);
  // The margin is taken against the strongest rival, not the sum of rivals: 5 - 9 = -4, although
  // pink holds another 5.
  EXPECT_EQ(r.Margin(), 5 - 9);
}

// The result is a tile index, not a weight. Yellow's 5 appears at tiles 4 and 5, so 4 is returned;
// an owner without tiles gives -1.
TEST(Resolution, HeaviestTileIsTheFirstOfTheGreatestWeight) {
  const Resolution r = Resolution::Of(Row({{R, 7}, {R, 3}, {R, 7}, {Y, 2}, {Y, 5}, {Y, 5}}));
  EXPECT_EQ(r.HeaviestTile(R), 0);
  EXPECT_EQ(r.HeaviestTile(Y), 4);
  EXPECT_EQ(r.HeaviestTile(P), -1);
}

TEST(Resolution, StuckBoardResolvesAsItStands) {
  const Resolution r = Resolution::Of(Row({{R, 3}, {E, 0}, {Y, 2}, {E, 0}}));
  EXPECT_EQ(r.EmptyTiles(), 2);
  EXPECT_EQ(r.Totals().size(), 2u);
  EXPECT_EQ(r.Winner(), R);
}

TEST(Resolution, BoardOfOnlyThePlayer) {
  const Resolution r = Resolution::Of(Row({{Y, 1}, {Y, 2}}));
  EXPECT_EQ(RankingNames(r), std::vector<std::string>{"YOU"});
  EXPECT_TRUE(r.PlayerWins());
  // With no rival on the board the margin is the player's own total, 1 + 2.
  EXPECT_EQ(r.Margin(), 3);
}

TEST(Resolution, EmptyBoardHasNoWinner) {
  const Resolution r = Resolution::Of(Row({{E, 0}}));
  // The empty block type doubles as the "no winner" answer.
  EXPECT_EQ(r.Winner(), E);
  EXPECT_FALSE(r.PlayerWins());
  EXPECT_EQ(r.PlayerTotal(), 0);
}

}  // namespace
}  // namespace game
