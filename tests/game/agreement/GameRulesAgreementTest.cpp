// The game scene and the level tool's rule code must end every board alike:
// random boards are played headless through the real drag path and compared,
// tile by tile and row by row, with what the rules compute for the same drops.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "game/rules/LevelSolver.h"
#include "game/rules/Resolution.h"
#include "game/rules/TieBreak.h"
#include "game/rules/WaveSpread.h"
#include "tests/game/GameFixture.h"
#include "tests/game/agreement/RandomBoard.h"

namespace game::agreement {
namespace {

constexpr int kShards = 8;  // separate test cases, so ctest can run them side by side
constexpr int kBoardsPerShard = 25;
constexpr std::uint32_t kRingSeedBase = 100000;
constexpr int kRingBoards = 12;
constexpr double kSameFrame = 1e-6;

const char* ShapeName(RandomBoard::Shape s) {
  switch (s) {
    case RandomBoard::Shape::Open: return "open";
    case RandomBoard::Shape::Walled: return "walled";
    case RandomBoard::Shape::Filled: return "filled";
  }
  return "?";
}

LevelDefinition Load(const RandomBoard& board) {
  LevelLoadResult loaded = LevelLoader::Parse(board.text, "random.txt");
  if (!loaded.level) throw std::runtime_error(loaded.errors.at(0).ToString() + "\n" + board.text);
  return *loaded.level;
}

std::vector<CubeDrop> DropsOf(const RandomBoard& board) {
  std::vector<CubeDrop> drops;
  for (std::size_t i = 0; i < board.drops.size(); ++i) drops.push_back({static_cast<int>(i), board.drops[i]});
  return drops;
}

// The rule code's end of the board, in the headless play report's form.
nlohmann::ordered_json RulesReport(const BoardState& end) {
  const Resolution r = Resolution::Of(end);
  nlohmann::ordered_json report;
  report["outcome"] = r.PlayerWins() ? "win" : "lose";
  auto tiles = nlohmann::ordered_json::array();
  for (int i = 0; i < end.TileCount(); ++i)
    tiles.push_back({{"x", end.Coord(i).x},
                     {"y", end.Coord(i).y},
                     {"owner", std::string(BlockTypeName(end.Owner(i)))},
                     {"weight", end.Weight(i)}});
  report["tiles"] = tiles;
  auto rows = nlohmann::ordered_json::array();
  for (const OwnerTotal& t : TieBreak::BoardOrder(r))
    rows.push_back({{"name", std::string(DisplayName(t.owner))}, {"total", t.total}});
  report["rows"] = rows;
  report["winner"] = std::string(BlockTypeName(r.Winner()));
  report["playerTotal"] = r.PlayerTotal();
  return report;
}

// Saves the level where a developer can replay it, and says how.
std::string ReplayHint(const RandomBoard& board) {
  const std::string path = ::testing::TempDir() + "agreement_seed_" + std::to_string(board.seed) + ".txt";
  std::ofstream(path) << board.text;
  return board.text + "replay: cubeflood --headless --level " + path + " --place \"" + board.Placement() +
         "\" --report report.json\n";
}

class GameRulesAgreement : public GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  void BootBoard(const RandomBoard& board) {
    harness.reset();  // one runtime at a time
    Boot(board.text);
  }
};

TEST_P(GameRulesAgreement, RandomBoardsEndAsTheRulesCompute) {
  for (int i = 0; i < kBoardsPerShard; ++i) {
    const RandomBoard board = RandomBoard::Make(static_cast<std::uint32_t>(GetParam() * kBoardsPerShard + i));
    SCOPED_TRACE("seed " + std::to_string(board.seed) + " (" + ShapeName(board.shape) + ")");
    const LevelDefinition level = Load(board);

    BoardState end = level.MakeBoard();
    ASSERT_TRUE(LevelSolver::Play(end, level.TrayCubes(), DropsOf(board))) << board.text;
    // The shapes are there to reach the game's two ways of ending early.
    if (board.shape == RandomBoard::Shape::Walled) {
      ASSERT_GT(end.EmptyCount(), 0) << board.text;
    }
    if (board.shape == RandomBoard::Shape::Filled) {
      ASSERT_EQ(level.MakeBoard().EmptyCount(), level.moves) << board.text;
    }
    const nlohmann::ordered_json expected = RulesReport(end);

    BootBoard(board);
    ASSERT_FALSE(HasFatalFailure()) << board.text;
    std::string error;
    ASSERT_TRUE(HeadlessPlay::Play(*harness, board.drops, error)) << error << "\n" << ReplayHint(board);
    nlohmann::ordered_json actual = HeadlessPlay::Report(0.0);
    actual.erase("times");
    if (actual != expected) {
      ADD_FAILURE() << "game and rules disagree; the changes from the game's end to the rules':\n"
                    << nlohmann::ordered_json::diff(actual, expected).dump() << "\n"
                    << ReplayHint(board);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, GameRulesAgreement, ::testing::Range(0, kShards));

// Ring r of the flood is taken r - 1 spread steps after the spread starts, in
// game time: every tile of a ring in the same frame, at most a frame late per step.
TEST_F(GameRulesAgreement, EachRingIsTakenOneSpreadStepAfterTheLast) {
  int checkedRings = 0;
  for (std::uint32_t seed = kRingSeedBase; seed < kRingSeedBase + kRingBoards; ++seed) {
    const RandomBoard board = RandomBoard::Make(seed);
    if (board.shape == RandomBoard::Shape::Filled) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const LevelDefinition level = Load(board);
    BoardState end = level.MakeBoard();
    for (std::size_t i = 0; i < board.drops.size(); ++i) ASSERT_TRUE(end.Place(board.drops[i], level.TrayCubes()[i]));
    std::vector<SpreadCapture> captures;
    WaveSpread().Run(end, &captures);

    BootBoard(board);
    ASSERT_FALSE(HasFatalFailure());
    for (std::size_t i = 0; i < board.drops.size(); ++i) {
      if (i > 0) harness->StepSeconds(HeadlessPlay::kSettleSeconds);
      Drop(static_cast<int>(i), board.drops[i].x, board.drops[i].y);
      ASSERT_FALSE(HasFatalFailure());
    }
    std::vector<Block*> tiles = Grid().allBlockList;
    std::vector<double> takenAt(tiles.size(), -1.0);
    std::vector<bool> watched(tiles.size());
    for (std::size_t t = 0; t < tiles.size(); ++t) watched[t] = tiles[t]->Type() == BlockType::Null;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
          for (std::size_t t = 0; t < tiles.size(); ++t)
            if (watched[t] && takenAt[t] < 0 && tiles[t]->Type() != BlockType::Null) takenAt[t] = engine::Time::Now();
          return Grid().Times().outcome >= 0;
        },
        HeadlessPlay::kTimeoutSeconds))
        << ReplayHint(board);

    const double start = Grid().Times().spreadStart;
    const double step = 0.5;  // game seconds between rings
    std::map<int, double> ringTime;
    for (const SpreadCapture& c : captures) {
      const double at = takenAt[static_cast<std::size_t>(c.target)];
      ASSERT_GE(at, 0.0) << "tile " << c.target << " never taken\n" << ReplayHint(board);
      auto [it, first] = ringTime.emplace(c.ring, at);
      EXPECT_NEAR(at, it->second, kSameFrame) << "ring " << c.ring << " split over frames\n" << ReplayHint(board);
      if (!first) continue;
      const double late = at - (start + (c.ring - 1) * step);
      EXPECT_GE(late, -kSameFrame) << "ring " << c.ring << "\n" << ReplayHint(board);
      EXPECT_LE(late, (c.ring - 1) * engine::HeadlessHarness::kFrameSeconds + kSameFrame) << "ring " << c.ring << "\n"
                                                                                          << ReplayHint(board);
      ++checkedRings;
    }
  }
  EXPECT_GT(checkedRings, kRingBoards) << "the boards should span several rings each";
}

}  // namespace
}  // namespace game::agreement
