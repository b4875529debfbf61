#include "game/rules/HintSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/rules/LevelLoader.h"
#include "game/rules/LevelSolver.h"
#include "game/rules/Resolution.h"
#include "tests/game/rules/RowBoard.h"

namespace game {
namespace {

using namespace rows;

// The best slot-order placement by plain nested loops over the empty tiles:
// an answer the search must match tile for tile.
std::optional<HintAnswer> BruteForce(const BoardState& board, const std::vector<std::int32_t>& cubes) {
  std::vector<int> empties;
  for (int i = 0; i < board.TileCount(); ++i)
    if (board.IsEmpty(i)) empties.push_back(i);
  const std::size_t n = std::min(cubes.size(), empties.size());
  std::optional<HintAnswer> best;
  std::vector<int> pick;
  auto visit = [&](auto&& self) -> void {
    if (pick.size() == n) {
      BoardState b = board;
      std::vector<CubeDrop> drops;
      for (std::size_t k = 0; k < n; ++k) drops.push_back({static_cast<int>(k), board.Coord(pick[k])});
      EXPECT_TRUE(LevelSolver::Play(b, cubes, drops));
      const Resolution r = Resolution::Of(b);
      HintAnswer a{{}, r.PlayerWins(), r.PlayerWins() ? r.Margin() : r.PlayerTotal()};
      for (const CubeDrop& d : drops) a.tiles.push_back(d.tile);
      if (!best || a.wins > best->wins || (a.wins == best->wins && a.score > best->score)) best = a;
      return;
    }
    for (int e : empties) {
      if (std::find(pick.begin(), pick.end(), e) != pick.end()) continue;
      pick.push_back(e);
      self(self);
      pick.pop_back();
    }
  };
  if (n > 0) visit(visit);
  return best;
}

struct HintCase {
  const char* what;
  BoardState board;
  std::vector<std::int32_t> cubes;
  bool wins;
};

std::vector<HintCase> Cases() {
  BoardState placed = Row({{R, 4}, {E, 0}, {E, 0}, {E, 0}, {E, 0}, {P, 2}});
  placed.Place({3, 0}, 2);  // a cube already dropped spreads before the ones still in the tray
  return {
      {"one cube, one winning tile", Row({{R, 3}, {E, 0}, {E, 0}, {E, 0}}), {3}, true},
      {"two cubes, order decides the middle", Row({{E, 0}, {E, 0}, {E, 0}, {R, 8}, {E, 0}}), {1, 4}, true},
      {"no win: the best total", Row({{R, 9}, {E, 0}, {E, 0}, {E, 0}}), {1}, false},
      {"a placed cube counts", placed, {1, 1}, true},
      {"more cubes than empty tiles", Row({{R, 1}, {E, 0}, {E, 0}}), {2, 2, 2}, true},
      {"three cubes", Row({{R, 5}, {E, 0}, {E, 0}, {P, 4}, {E, 0}, {E, 0}, {E, 0}}), {1, 2, 1}, true},
  };
}

TEST(HintSearch, FindsTheBestPlacementInTileOrder) {
  for (const HintCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const auto expected = BruteForce(c.board, c.cubes);
    const auto got = HintSearch::Solve(c.board, c.cubes);
    ASSERT_TRUE(expected && got);
    EXPECT_EQ(got->wins, c.wins);
    EXPECT_EQ(got->wins, expected->wins);
    EXPECT_EQ(got->score, expected->score);
    EXPECT_EQ(got->tiles, expected->tiles);
  }
}

TEST(HintSearch, SlicingChangesNothing) {
  for (const HintCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const auto whole = HintSearch::Solve(c.board, c.cubes);
    HintSearch sliced(c.board, c.cubes);
    int slices = 0;
    while (!sliced.Step(1)) {
      EXPECT_FALSE(sliced.Answer()) << "no answer before the last placement is played";
      ++slices;
    }
    EXPECT_EQ(sliced.Played(), sliced.Total());
    EXPECT_EQ(static_cast<std::uint64_t>(slices) + 1, sliced.Total()) << "one placement a slice at the least work";
    ASSERT_TRUE(sliced.Answer());
    EXPECT_EQ(sliced.Answer()->tiles, whole->tiles);
    EXPECT_EQ(sliced.Answer()->score, whole->score);
  }
}

TEST(HintSearch, NothingToDropGivesNoAnswer) {
  const BoardState full = Row({{R, 1}, {Y, 2}});
  HintSearch noTile(full, std::vector<std::int32_t>{1});
  EXPECT_TRUE(noTile.Done());
  EXPECT_FALSE(noTile.Answer());
  HintSearch noCube(Row({{R, 1}, {E, 0}}), std::vector<std::int32_t>{});
  EXPECT_TRUE(noCube.Step(1));
  EXPECT_FALSE(noCube.Answer());
}

// Every shipped level, its tray dropped where the hint says, one cube at a time,
// asking again after each drop: it wins, by the margin the first hint promised.
std::vector<std::string> ShippedFiles() {
  std::vector<std::string> files;
  std::ifstream list(std::filesystem::path(CUBEFLOOD_SOURCE_DIR) / "assets" / "Levels" / "levels.txt");
  for (std::string name; std::getline(list, name);)
    if (!name.empty() && name[0] != '#') files.push_back(name);
  return files;
}

struct HintOnShippedLevel : ::testing::TestWithParam<std::string> {};

TEST_P(HintOnShippedLevel, FollowingItCubeByCubeWins) {
  const auto loaded =
      LevelLoader::LoadFile(std::filesystem::path(CUBEFLOOD_SOURCE_DIR) / "assets" / "Levels" / GetParam());
  ASSERT_TRUE(loaded.level);
  BoardState board = loaded.level->MakeBoard();
  const std::vector<std::int32_t> cubes = loaded.level->TrayCubes();
  std::optional<HintAnswer> first;
  for (std::size_t k = 0; k < cubes.size(); ++k) {
    const std::vector<std::int32_t> rest(cubes.begin() + static_cast<std::ptrdiff_t>(k), cubes.end());
    const auto hint = HintSearch::Solve(board, rest);
    ASSERT_TRUE(hint);
    ASSERT_TRUE(hint->wins) << "cube " << k << ": every shipped level can be won in tray order";
    if (!first) first = hint;
    EXPECT_EQ(hint->score, first->score) << "cube " << k << ": the best margin is still reachable";
    ASSERT_TRUE(board.Place(hint->tiles.front(), cubes[k]));
  }
  WaveSpread().Run(board);
  const Resolution r = Resolution::Of(board);
  EXPECT_TRUE(r.PlayerWins());
  EXPECT_EQ(r.Margin(), first->score);
}

INSTANTIATE_TEST_SUITE_P(Shipped, HintOnShippedLevel, ::testing::ValuesIn(ShippedFiles()),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

}  // namespace
}  // namespace game
