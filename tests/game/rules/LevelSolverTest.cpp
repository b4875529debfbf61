#include "game/rules/LevelSolver.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/rules/Resolution.h"

namespace game {
namespace {

constexpr BlockType E = BlockType::Null;

TEST(LevelSolver, PlaysEveryTileAndDropOrder) {
  // Three empty tiles in a row and an unreachable red 8 listed last. Cubes 1 and 4:
  // the middle tile gets 2 or 5 depending on which cube spreads first, so the drop
  // order alone decides some placements (the player needs 10 to beat 8).
  const std::vector<TileSetup> tiles{{{0, 0}, E, 0}, {{1, 0}, E, 0}, {{2, 0}, E, 0}, {{5, 5}, BlockType::RedEnemy, 8}};
  const BoardState start(tiles);
  const std::vector<std::int32_t> cubes{1, 4};
  const SolveSummary s = LevelSolver::Solve(start, cubes);
  EXPECT_EQ(s.emptyTiles, 3);
  EXPECT_EQ(s.placements, 12u);  // 3 x 2 tile choices x 2 drop orders
  EXPECT_EQ(s.wins, 6u);
  EXPECT_EQ(s.slotOrderWins, 2u);
  EXPECT_EQ(s.bestMargin, 2);
  EXPECT_EQ(s.stuck, 0u);
  ASSERT_TRUE(s.WinningDropsInSlotOrder());

  BoardState replay = start;
  ASSERT_TRUE(LevelSolver::Play(replay, cubes, s.winningDrops));
  EXPECT_TRUE(Resolution::Of(replay).PlayerWins());

  BoardState twice = start;
  const std::vector<CubeDrop> sameCube{{0, {0, 0}}, {0, {2, 0}}};
  EXPECT_FALSE(LevelSolver::Play(twice, cubes, sameCube)) << "one cube cannot be dropped twice";
}

TEST(LevelSolver, EqualCubesCountEveryOrder) {
  const std::vector<TileSetup> tiles{{{0, 0}, BlockType::RedEnemy, 1}, {{1, 0}, E, 0}, {{2, 0}, E, 0}, {{3, 0}, E, 0}};
  const std::vector<std::int32_t> cubes{2, 2};
  const SolveSummary s = LevelSolver::Solve(BoardState(tiles), cubes);
  EXPECT_EQ(s.placements, 12u);
  EXPECT_EQ(s.wins % 2, 0u) << "each board is reached by both drop orders";
}

TEST(LevelSolver, CountsPlacementsThatNeverResolve) {
  // Red cannot reach (3,0); only a cube dropped there fills it.
  const std::vector<TileSetup> tiles{{{0, 0}, BlockType::RedEnemy, 1}, {{1, 0}, E, 0}, {{3, 0}, E, 0}};
  const std::vector<std::int32_t> cubes{5};
  const SolveSummary s = LevelSolver::Solve(BoardState(tiles), cubes);
  EXPECT_EQ(s.placements, 2u);
  EXPECT_EQ(s.stuck, 1u);
}

TEST(LevelSolver, SlotOrderTextRoundTrips) {
  std::vector<CubeDrop> drops;
  std::string error;
  ASSERT_TRUE(LevelSolver::ParseSlotOrder("1,2;3,-4", drops, error));
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[1].slot, 1);
  EXPECT_EQ(drops[1].tile, (GridCoord{3, -4}));
  EXPECT_EQ(LevelSolver::FormatSlotOrder(drops), "1,2;3,-4");
  for (const char* bad : {"", "1;2", "1,x", "1,2;", "99999999999,1"})
    EXPECT_FALSE(LevelSolver::ParseSlotOrder(bad, drops, error)) << bad;
}

}  // namespace
}  // namespace game
