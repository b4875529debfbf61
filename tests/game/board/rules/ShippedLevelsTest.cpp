// Every level in assets/Levels passes the level tool's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "game/board/rules/LevelChecks.h"
#include "game/board/rules/LevelLoader.h"
#include "game/board/rules/LevelSolver.h"
#include "game/board/rules/Resolution.h"

namespace game {
namespace {

// Reads the play order from disk, matches it against the level files, then loads and solves each
// level in that order. The share of winning placements is checked level by level and then averaged
// over consecutive bands of the list. A level that fails to load adds no share, so the count is
// checked before the bands are formed.
constexpr int kMinShippedLevels = 30;
constexpr int kTutorialLevels = 5;  // may be won by most placements
constexpr double kMaxWinShareAfterTutorial = 0.5;
constexpr int kDifficultyBands = 3;  // each band of the list is harder on average than the one before

const std::filesystem::path kLevelDir = std::filesystem::path(CUBEFLOOD_SOURCE_DIR) / "assets" / "Levels";

// Blank lines are skipped. A list that cannot be opened comes back empty, which the minimum count
// in the first test turns into a failure.
std::vector<std::string> PlayOrder() {
  std::ifstream in(kLevelDir / "levels.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.push_back(line);
  return names;
}

TEST(ShippedLevels, ListNamesEveryLevelFileInOrder) {
  const std::vector<std::string> names = PlayOrder();
  ASSERT_GE(static_cast<int>(names.size()), kMinShippedLevels);
  for (std::size_t i = 0; i < names.size(); ++i) {
    char expected[32];
    // Names count from one with at least two digits, so index 0 must be level01.txt.
    std::snprintf(expected, sizeof expected, "level%02zu.txt", i + 1);
    EXPECT_EQ(names[i], expected);
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kLevelDir))
    if (entry.path().filename().string().rfind("level", 0) == 0 && entry.path().filename() != "levels.txt") ++files;
  EXPECT_EQ(files, static_cast<int>(names.size())) << "a level file is missing from levels.txt";
}

TEST(ShippedLevels, LoadResolveAndCanBeWon) {
  const std::vector<std::string> names = PlayOrder();
  std::vector<double> shares;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const LevelLoadResult loaded = LevelLoader::LoadFile(kLevelDir / names[i]);
    for (const LevelError& e : loaded.errors) ADD_FAILURE() << e.ToString();
    if (!loaded.level) continue;
    const LevelDefinition& level = *loaded.level;
    // Warnings fail the test just as load errors do.
    for (const LevelError& w : LevelChecks::Warnings(level)) ADD_FAILURE() << w.ToString();
    EXPECT_FALSE(LevelChecks::CanGetStuck(level));

    const SolveSummary s = LevelSolver::Solve(level);
    shares.push_back(s.WinShare());
    EXPECT_GT(s.placements, 0u);
    EXPECT_EQ(s.stuck + s.fullBeforeSpread, 0u) << "some placement never resolves";
    // Winnable by dropping the tray in slot order, as the headless play does.
    ASSERT_TRUE(s.WinningDropsInSlotOrder());
    // The solver's winning drops are replayed on a fresh board, so the win is confirmed by the
    // resolution and not just by the solver's own summary.
    BoardState board = level.MakeBoard();
    ASSERT_TRUE(LevelSolver::Play(board, s.cubes, s.winningDrops));
    EXPECT_TRUE(Resolution::Of(board).PlayerWins());
    // The index starts at zero, so levels 0 to 4 are exempt from the limit.
    if (static_cast<int>(i) >= kTutorialLevels) {
      EXPECT_LT(s.WinShare(), kMaxWinShareAfterTutorial) << "won by " << s.wins << " of " << s.placements;
    }
  }
  ASSERT_EQ(shares.size(), names.size());
  // A share cannot exceed 1, so the first band passes whatever its mean.
  double previous = 2.0;
  const std::size_t band = shares.size() / kDifficultyBands;
  for (int b = 0; b < kDifficultyBands; ++b) {
    const auto first = shares.begin() + static_cast<std::ptrdiff_t>(b * band);
    // The last band also takes the remainder of the division: 32 levels would split into 10, 10
    // and 12.
    const auto last = b + 1 == kDifficultyBands ? shares.end() : first + static_cast<std::ptrdiff_t>(band);
    // The 0.0 start value makes the sum a double; an integer zero would truncate each partial sum.
    const double mean = std::accumulate(first, last, 0.0) / static_cast<double>(last - first);
    EXPECT_LT(mean, previous) << "band " << b << " is not harder than the one before";
    previous = mean;
  }
}

}  // namespace
}  // namespace game
