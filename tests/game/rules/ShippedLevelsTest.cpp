// Every level in assets/Levels passes the level tool's checks, and the list
// follows the designed difficulty curve, with wins the player can see and an
// upgrade that leaves a puzzle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/rules/LevelChecks.h"
#include "game/rules/LevelLoader.h"
#include "game/rules/LevelSolver.h"
#include "game/rules/Resolution.h"
#include "tools/level_tool/BatchSolver.h"
#include "tools/level_tool/LevelCurve.h"
#include "tools/level_tool/LevelPlayList.h"

namespace game {
namespace {

// Lower bounds, so levels and chapters can be added without touching the test.
constexpr int kMinShippedLevels = 120;
constexpr int kMinChapters = 10;

const std::filesystem::path kLevelDir = std::filesystem::path(CUBEFLOOD_SOURCE_DIR) / "assets" / "Levels";

// A list that fails to load becomes an empty one; both tests assert on its size before using it,
// so the failure is reported there.
LevelPlayList PlayOrder() { return LevelPlayList::Load(kLevelDir / "levels.txt").value_or(LevelPlayList{}); }

TEST(ShippedLevels, ListNamesEveryLevelFileInOrder) {
  const LevelPlayList list = PlayOrder();
  const std::vector<std::string>& names = list.Files();
  ASSERT_GE(static_cast<int>(names.size()), kMinShippedLevels);
  EXPECT_GE(static_cast<int>(list.Chapters().size()), kMinChapters);
  for (const PlayListChapter& c : list.Chapters()) EXPECT_FALSE(c.title.empty()) << "chapter at level " << c.first + 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    char expected[32];
    // The number is padded to at least two digits, so index 0 gives level01.txt and index 99 gives
    // level100.txt.
    std::snprintf(expected, sizeof expected, "level%02zu.txt", i + 1);
    EXPECT_EQ(names[i], expected);
  }
  // The loop above only looks at listed names. Counting the files on disk finds a level that was
  // added to the folder but not to the list; levels.txt shares the prefix and is left out.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kLevelDir))
    if (entry.path().filename().string().rfind("level", 0) == 0 && entry.path().filename() != "levels.txt") ++files;
  EXPECT_EQ(files, static_cast<int>(names.size())) << "a level file is missing from levels.txt";
}

// One test for the whole list: the solves run on worker threads, and the curve
// needs every level's share at once.
TEST(ShippedLevels, LoadResolveAndCanBeWon) {
  const LevelPlayList list = PlayOrder();
  ASSERT_FALSE(list.Files().empty());
  std::vector<LevelDefinition> levels;
  for (const std::string& name : list.Files()) {
    SCOPED_TRACE(name);
    const LevelLoadResult loaded = LevelLoader::LoadFile(kLevelDir / name);
    for (const LevelError& e : loaded.errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(loaded.level);
    for (const LevelError& w : LevelChecks::Warnings(*loaded.level)) ADD_FAILURE() << w.ToString();
    EXPECT_FALSE(LevelChecks::CanGetStuck(*loaded.level));
    levels.push_back(*loaded.level);
  }

  const LevelCurve::Solved solved = LevelCurve::Solve(levels);
  const std::vector<SolveSummary>& summaries = solved.summaries;
  ASSERT_EQ(summaries.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(list.Files()[i]);
    const SolveSummary& s = summaries[i];
    EXPECT_GT(s.placements, 0u);
    EXPECT_EQ(s.stuck + s.fullBeforeSpread, 0u) << "some placement never resolves";
    // Winnable by dropping the tray in slot order, as the headless play does.
    ASSERT_TRUE(s.WinningDropsInSlotOrder());
    BoardState board = levels[i].MakeBoard();
    ASSERT_TRUE(LevelSolver::Play(board, s.cubes, s.winningDrops));
    EXPECT_TRUE(Resolution::Of(board).PlayerWins());
  }

  // The curve, clear wins, few ties, and a +1 CUBE that helps without solving.
  const LevelCurve curve = LevelCurve::Of(list, levels, summaries, solved.upgraded);
  for (const CurveFinding& f : curve.Findings())
    ADD_FAILURE() << curve.Rows()[static_cast<std::size_t>(f.level)].file << ": " << f.message;
}

}  // namespace
}  // namespace game
