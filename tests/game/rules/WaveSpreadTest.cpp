#include "game/rules/WaveSpread.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/rules/Resolution.h"
#include "tests/game/rules/RowBoard.h"

namespace game {
namespace {

using namespace rows;

// Owner and weight as one comparable value, so a whole board can be checked in a single
// comparison.
struct Tile {
  BlockType owner;
  int weight;
  friend bool operator==(const Tile&, const Tile&) = default;
};

std::vector<Tile> Tiles(const BoardState& b) {
  std::vector<Tile> out;
  for (int i = 0; i < b.TileCount(); ++i) out.push_back({b.Owner(i), b.Weight(i)});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Tile.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Tile& t, std::ostream* os) { *os << BlockTypeName(t.owner) << t.weight; }

TEST(WaveSpread, RowWithTwoDropsFillsInOneRing) {
  BoardState board = Row({{R, 1}, {E, 0}, {E, 0}, {E, 0}, {E, 0}});
  ASSERT_TRUE(board.Place({2, 0}, 1));
  ASSERT_TRUE(board.Place({4, 0}, 2));
  std::vector<SpreadCapture> log;
  const SpreadResult r = WaveSpread().Run(board, &log);
  EXPECT_EQ(r.end, SpreadEnd::Complete);
  EXPECT_EQ(r.rings, 1);
  // Tile 0 goes first and takes tile 1 with 1+1. The cube on tile 2 then finds only tile 3 free
  // and takes it with 1+1, which leaves nothing for the cube on tile 4.
  EXPECT_EQ(Tiles(board), (std::vector<Tile>{{R, 1}, {R, 2}, {Y, 1}, {Y, 2}, {Y, 2}}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ((std::vector<int>{log[0].source, log[0].target, log[0].ring}), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ((std::vector<int>{log[1].source, log[1].target, log[1].ring}), (std::vector<int>{2, 3, 1}));
}

// A captured tile becomes a source only in the next ring, so four empty tiles in a line need four
// rings.
TEST(WaveSpread, CorridorWeightsGrowByOnePerStep) {
  BoardState board = Row({{P, 5}, {E, 0}, {E, 0}, {E, 0}, {E, 0}});
  const SpreadResult r = WaveSpread().Run(board);
  EXPECT_EQ(r.rings, 4);
  EXPECT_EQ(Tiles(board), (std::vector<Tile>{{P, 5}, {P, 6}, {P, 7}, {P, 8}, {P, 9}}));
}

TEST(WaveSpread, OneSourceTakesNeighboursUpRightDownLeft) {
  // A plus: centre red, arms empty, listed so authored order differs from neighbour order.
  const std::vector<TileSetup> tiles{{{-1, 0}, E, 0}, {{0, -1}, E, 0}, {{0, 0}, R, 1}, {{1, 0}, E, 0}, {{0, 1}, E, 0}};
  BoardState board(tiles);
  std::vector<SpreadCapture> log;
  WaveSpread().Run(board, &log);
  std::vector<int> targets;
  for (const SpreadCapture& c : log) targets.push_back(c.target);
  EXPECT_EQ(targets, (std::vector<int>{4, 3, 1, 0}));
}

// Weight plays no part in who gets the middle tile: red 1 listed first beats player 5. It only
// sets the result, which is the source's weight plus one.
TEST(WaveSpread, SameRingTieGoesToTheSourceProcessedFirst) {
  struct Case {
    const char* what;
    std::vector<std::pair<BlockType, int>> cells;
    std::vector<GridCoord> drops;
    Tile middle;
  };
  const Case cases[] = {
      {"red listed first", {{R, 1}, {E, 0}, {Y, 5}}, {}, {R, 2}},
      {"player listed first", {{Y, 5}, {E, 0}, {R, 1}}, {}, {Y, 6}},
      // A dropped cube comes after every start-owned tile, wherever it sits.
      {"placed cube after start-owned red", {{E, 0}, {E, 0}, {R, 1}}, {{0, 0}}, {R, 2}},
  };
  for (const Case& c : cases) {
    BoardState board = Row(c.cells);
    // The cube's 9 far outweighs red's 1, so a rule that favoured weight would fail the last case.
    for (GridCoord d : c.drops) ASSERT_TRUE(board.Place(d, 9));
    WaveSpread().Run(board);
    EXPECT_EQ(Tiles(board)[1], c.middle) << c.what;
  }
}

TEST(WaveSpread, LaterRingsFollowCaptureOrder) {
  // 3x3, pink 1 top right (listed first), red 1 bottom left.
  const std::vector<TileSetup> tiles{{{0, 2}, E, 0}, {{1, 2}, E, 0}, {{2, 2}, P, 1},  //
                                     {{0, 1}, E, 0}, {{1, 1}, E, 0}, {{2, 1}, E, 0},  //
                                     {{0, 0}, R, 1}, {{1, 0}, E, 0}, {{2, 0}, E, 0}};
  BoardState board(tiles);
  std::vector<SpreadCapture> log;
  const SpreadResult r = WaveSpread().Run(board, &log);
  std::vector<std::vector<int>> got;
  for (const SpreadCapture& c : log) got.push_back({c.source, c.target, c.ring});
  const std::vector<std::vector<int>> expected{
      {2, 5, 1}, {2, 1, 1}, {6, 3, 1}, {6, 7, 1},  // sources in authored order, neighbours up-right-down-left
      {5, 8, 2}, {5, 4, 2}, {1, 0, 2},             // pink's first capture lands first and takes the centre
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(r.rings, 2);
  EXPECT_EQ(r.captures, 7);
  const Resolution res = Resolution::Of(board);
  EXPECT_EQ(res.TotalOf(P), 1 + 2 + 2 + 3 + 3 + 3);
  EXPECT_EQ(res.TotalOf(R), 1 + 2 + 2);
}

// Neighbours are found by coordinates, not by index: tiles 1 and 2 are adjacent in the list, but
// no tile exists at (2,0) to carry the spread across.
TEST(WaveSpread, ReportsHowTheSpreadEnded) {
  // Red reaches (1,0); the tile beyond the hole never fills.
  const std::vector<TileSetup> holed{{{0, 0}, R, 1}, {{1, 0}, E, 0}, {{3, 0}, E, 0}};
  BoardState stuck(holed);
  const SpreadResult s = WaveSpread().Run(stuck);
  EXPECT_EQ(s.end, SpreadEnd::Stuck);
  EXPECT_EQ(s.emptyLeft, 1);
  EXPECT_EQ(s.captures, 1);

  // The drop fills the last empty tile: nothing is left to capture.
  BoardState full = Row({{R, 1}, {E, 0}});
  ASSERT_TRUE(full.Place({1, 0}, 2));
  const SpreadResult f = WaveSpread().Run(full);
  // A board with no empty tile at the start is told apart from Complete, which the first test gets
  // after real captures.
  EXPECT_EQ(f.end, SpreadEnd::FullBeforeSpread);
  EXPECT_EQ(f.captures, 0);

  // No owned tile at all: stuck from the start.
  BoardState bare = Row({{E, 0}, {E, 0}});
  EXPECT_EQ(WaveSpread().Run(bare).end, SpreadEnd::Stuck);
}

TEST(WaveSpread, HeaviestPossibleSourceDoesNotOverflow) {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  BoardState board = Row({{R, kMax}, {E, 0}});
  WaveSpread().Run(board);
  // The captured tile would weigh one more than the largest 32-bit value; the weight stays at that
  // maximum instead of wrapping to a negative number.
  EXPECT_EQ(board.Weight(1), kMax);
}

}  // namespace
}  // namespace game
