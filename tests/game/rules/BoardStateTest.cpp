/*
 * Checks the board that the flood rules run on: neighbour order, placement, the list of sources,
 * coordinate lookup and input validation. Most tests build a small rectangle through Block, whose
 * tile order fixes the indices they expect. A placement changes owner, weight, empty count and
 * source order together, and a refused one must change none of them. The remaining tests pass
 * hand-written tiles for extreme, duplicate or invalid input.
 */
#include "game/rules/BoardState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

constexpr BlockType E = BlockType::Null;
constexpr BlockType R = BlockType::RedEnemy;

// A w x h block of empty tiles in reading order, with `owned` tiles set to red 1.
BoardState Block(int w, int h, std::vector<GridCoord> owned = {}, std::vector<GridCoord> holes = {}) {
  // Tile indices follow this order, top row first. In a full 3x3 block {1, 2} is index 1 and {1,
  // 0} is index 7; a hole shifts the tiles after it down by one. A coordinate listed as both hole
  // and owned gets no tile.
  std::vector<TileSetup> tiles;
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const GridCoord c{x, y};
      if (std::find(holes.begin(), holes.end(), c) != holes.end()) continue;
      const bool isOwned = std::find(owned.begin(), owned.end(), c) != owned.end();
      tiles.push_back({c, isOwned ? R : E, isOwned ? 1 : 0});
    }
  return BoardState(tiles);
}

TEST(BoardState, NeighboursComeUpRightDownLeft) {
  const BoardState board = Block(3, 3);
  // Up is y + 1. The order is part of the contract, so the vectors are compared without sorting.
  EXPECT_EQ(board.EmptyNeighbours({1, 1}), (std::vector<GridCoord>{{1, 2}, {2, 1}, {1, 0}, {0, 1}}));
}

TEST(BoardState, NeighboursSkipOwnedAndMissing) {
  // The queried coordinate need not hold a tile itself; its neighbours are still looked up.
  struct Case {
    const char* what;
    BoardState board;
    GridCoord at;
    std::vector<GridCoord> expected;
  };
  const Case cases[] = {
      {"corner", Block(3, 3), {0, 0}, {{0, 1}, {1, 0}}},
      {"owned right and up", Block(3, 3, {{2, 1}, {1, 2}}), {1, 1}, {{1, 0}, {0, 1}}},
      {"all owned", Block(3, 3, {{1, 2}, {2, 1}, {1, 0}, {0, 1}}), {1, 1}, {}},
      {"hole below", Block(3, 3, {}, {{1, 0}}), {1, 1}, {{1, 2}, {2, 1}, {0, 1}}},
      {"coordinate without a tile", Block(3, 3, {}, {{1, 1}}), {1, 1}, {{1, 2}, {2, 1}, {1, 0}, {0, 1}}},
      {"far outside", Block(3, 3), {100, -100}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.board.EmptyNeighbours(c.at), c.expected) << c.what;
}

TEST(BoardState, PlacementTakesOnlyEmptyTiles) {
  BoardState board = Block(3, 1, {{0, 0}});
  EXPECT_FALSE(board.Place({0, 0}, 4)) << "owned tile";
  EXPECT_FALSE(board.Place({5, 0}, 4)) << "missing tile";
  EXPECT_FALSE(board.Place({1, 0}, 0)) << "weight below 1";
  // Still the two tiles that started empty, so the three refusals took nothing.
  EXPECT_EQ(board.EmptyCount(), 2);
  EXPECT_EQ(board.Owner(board.IndexOf({0, 0})), R);
  EXPECT_EQ(board.Weight(board.IndexOf({0, 0})), 1);

  // Placed right to left on purpose for the source check: index 2 before index 1 tells placement
  // order apart from index order.
  ASSERT_TRUE(board.Place({2, 0}, 4));
  ASSERT_TRUE(board.Place({1, 0}, 2));
  EXPECT_FALSE(board.Place({2, 0}, 9)) << "tile just taken";
  EXPECT_EQ(board.Owner(board.IndexOf({2, 0})), BlockType::Player);
  EXPECT_EQ(board.Weight(board.IndexOf({2, 0})), 4);
  EXPECT_EQ(board.EmptyCount(), 0);
  // Start-owned tiles first, then placements in the order they were made.
  EXPECT_EQ(std::vector<std::int32_t>(board.Sources().begin(), board.Sources().end()),
            (std::vector<std::int32_t>{0, 2, 1}));
}

TEST(BoardState, FarApartCoordinatesStayCheap) {
  // The span between these two does not fit in 32 bits, and a cell for each coordinate in it could
  // not be allocated, so the layout has to look tiles up another way.
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::vector<TileSetup> tiles{{{kMin, kMin}, E, 0}, {{kMax, kMax}, E, 0}, {{kMax - 1, kMax}, R, 3}};
  const BoardState board(tiles);
  EXPECT_FALSE(board.Layout().UsesGridCells());
  EXPECT_EQ(board.IndexOf({kMax, kMax}), 1);
  EXPECT_EQ(board.IndexOf({0, 0}), BoardLayout::kNoTile);
  // Neighbours past the edge of the coordinate range are simply missing.
  EXPECT_TRUE(board.EmptyNeighbours({kMax - 1, kMax}).size() == 1);
  // Down and left of this corner would go below the smallest value; they must not wrap round to
  // the tile at the other end.
  EXPECT_TRUE(board.EmptyNeighbours({kMin, kMin}).empty());
}

TEST(BoardState, LaterDuplicateCoordinateOwnsTheIndex) {
  // Both tiles are kept, but index 0 can no longer be reached by coordinate.
  const std::vector<TileSetup> tiles{{{0, 0}, E, 0}, {{0, 0}, R, 2}};
  const BoardState board(tiles);
  EXPECT_EQ(board.TileCount(), 2);
  EXPECT_EQ(board.IndexOf({0, 0}), 1);
}

TEST(BoardState, RejectsUnknownOwnerAndWeightlessOwnedTile) {
  // The weight is valid here and the owner is valid in the next list, so each throw has a single
  // cause.
  const std::vector<TileSetup> badOwner{{{0, 0}, static_cast<BlockType>(7), 1}};
  const std::vector<TileSetup> noWeight{{{0, 0}, R, 0}};
  EXPECT_THROW(BoardState{badOwner}, std::invalid_argument);
  EXPECT_THROW(BoardState{noWeight}, std::invalid_argument);
}

}  // namespace
}  // namespace game
