/*
 * Builds level lists with made-up win shares and checks which findings the curve reports for them.
 * Fixture turns each share into a playlist entry, a small board and a solve summary, so no solver
 * runs and the shares are exactly those the case names. The case table covers the rules on shares;
 * the last test covers near copies, the printed form and the difficulty value.
 */
#include "tools/level_tool/LevelCurve.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/rules/LevelLoader.h"

namespace game {
namespace {

constexpr std::uint64_t kPlacements = 10000;

// A list with one chapter per entry of `chapters`, each level a row of a
// different length (so no two are near copies) won by the given share.
struct Fixture {
  // The three run in parallel: entry i of the list, the levels and the summaries describe the same
  // level, so they have to be filled in the same order.
  LevelPlayList list;
  std::vector<LevelDefinition> levels;
  std::vector<SolveSummary> summaries;

  explicit Fixture(const std::vector<std::vector<double>>& chapters) {
    std::string text;
    int n = 0;
    for (std::size_t c = 0; c < chapters.size(); ++c) {
      text += "# chapter: Chapter " + std::to_string(c + 1) + "\n";
      for (double share : chapters[c]) {
        ++n;
        text += "level" + std::to_string(n) + ".txt\n";
        std::string row = "R1";
        // Level n gets n + 2 empty tiles after the red one: four tiles in the first row, five in
        // the second, and so on.
        for (int k = 0; k < n + 2; ++k) row += " .";
        levels.push_back(*LevelLoader::Parse("moves 1\nvalues 2\ngrid\n" + row + "\n", "level.txt").level);
        SolveSummary s;
        s.placements = kPlacements;
        // The share becomes a whole number of wins, so 0.45 is stored as 4500 of 10000 placements.
        s.wins = static_cast<std::uint64_t>(share * kPlacements);
        summaries.push_back(s);
      }
    }
    list = LevelPlayList::Parse(text);
  }

  std::string Findings() const {
    std::string out;
    const LevelCurve curve = LevelCurve::Of(list, levels, summaries);
    // Findings carry a zero-based level index; adding one makes the text match the level numbers
    // in the playlist.
    for (const CurveFinding& f : curve.Findings())
      out += "level" + std::to_string(f.level + 1) + ": " + f.message + "\n";
    return out;
  }
};

TEST(LevelCurve, FlagsBoardsOffTheDesignedCurve) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> chapters;
    std::string finding;  // "" for a curve that holds
  };
  // Levels are numbered through the whole list, so after a first chapter of six the second board
  // of chapter 2 is level 8. In the case without a rest the shares fall from 0.45 to 0.2 over
  // levels 7 to 12, and the sixth board in a row is the one reported.
  const Case cases[] = {
      {"easy start, a rest, hardest last", {{0.9, 0.8, 0.7, 0.6, 0.9, 0.45}, {0.45, 0.3, 0.4, 0.2, 0.15}}, ""},
      {"a jump", {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.4, 0.1, 0.3, 0.2, 0.08}}, "level8: jump: share 40.0% -> 10.0%"},
      {"won by most placements past level 5", {{0.9, 0.8, 0.7, 0.8, 0.6, 0.55}}, "level6: won by 55.0%"},
      {"a chapter opening hard", {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.3, 0.45, 0.25, 0.3, 0.2}},
       "level7: chapter \"Chapter 2\" does not open with its easiest board"},
      {"the hardest board early",
       {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.4, 0.15, 0.3, 0.35, 0.25, 0.3}},
       "level8: chapter \"Chapter 2\"'s hardest board is number 2 of 6"},
      {"no rest", {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.15}},
       "level12: chapter \"Chapter 2\": 6 boards without a rest"},
      {"a board nobody wins", {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.3, 0.0, 0.2}}, "level8: cannot be won"},
      {"the list getting easier", {{0.3, 0.3}, {0.4, 0.4}, {0.45, 0.45}}, "band 2 of 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string findings = Fixture(c.chapters).Findings();
    // A curve that holds must give no findings at all. The other cases look only for their own
    // text, since one set of shares may break more than one rule.
    if (c.finding.empty())
      EXPECT_EQ(findings, "");
    else
      EXPECT_NE(findings.find(c.finding), std::string::npos) << findings;
  }
}

TEST(LevelCurve, FlagsNearCopiesAndPrintsTheCurve) {
  Fixture f({{0.9, 0.8, 0.7}});
  // Only the board is copied; the shares stay 0.9, 0.8, 0.7, which raise nothing themselves, so
  // the copy is the single finding. It is reported on the later of the two, index 2.
  f.levels[2] = f.levels[0];
  const LevelCurve curve = LevelCurve::Of(f.list, f.levels, f.summaries);
  ASSERT_EQ(curve.Findings().size(), 1u);
  EXPECT_EQ(curve.Findings()[0].level, 2);
  EXPECT_NE(curve.Findings()[0].message.find("near copy of level1.txt"), std::string::npos);

  std::ostringstream out;
  curve.Print(out);
  EXPECT_NE(out.str().find("-- Chapter 1\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("level3.txt: near copy"), std::string::npos) << out.str();
  EXPECT_DOUBLE_EQ(curve.Rows()[1].share, 0.8);
  EXPECT_DOUBLE_EQ(LevelCurve::Difficulty(0.25), 2.0);
}

}  // namespace
}  // namespace game
