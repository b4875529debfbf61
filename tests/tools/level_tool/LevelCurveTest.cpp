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
        for (int k = 0; k < n + 2; ++k) row += " .";
        levels.push_back(*LevelLoader::Parse("moves 1\nvalues 2\ngrid\n" + row + "\n", "level.txt").level);
        SolveSummary s;
        s.placements = kPlacements;
        s.wins = static_cast<std::uint64_t>(share * kPlacements);
        s.bestMargin = 10;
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
  const Case cases[] = {
      {"easy start, a rest, hardest last", {{0.9, 0.8, 0.7, 0.6, 0.9, 0.45}, {0.45, 0.3, 0.4, 0.2, 0.15}}, ""},
      {"a jump", {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.4, 0.1, 0.3, 0.2, 0.08}}, "level8: jump: share 40.0% -> 10.0%"},
      {"won by most placements past level 5", {{0.9, 0.8, 0.7, 0.8, 0.6, 0.55}}, "level6: won by 55.0%"},
      {"a chapter opening hard",
       {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.3, 0.45, 0.25, 0.3, 0.2}},
       "level7: chapter \"Chapter 2\" does not open with its easiest board"},
      {"the hardest board early",
       {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.4, 0.15, 0.3, 0.35, 0.25, 0.3}},
       "level8: chapter \"Chapter 2\"'s hardest board is number 2 of 6"},
      {"no rest",
       {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.15}},
       "level12: chapter \"Chapter 2\": 6 boards without a rest"},
      {"a board nobody wins", {{0.9, 0.8, 0.7, 0.8, 0.6, 0.45}, {0.3, 0.0, 0.2}}, "level8: cannot be won"},
      {"the list getting easier", {{0.3, 0.3}, {0.4, 0.4}, {0.45, 0.45}}, "band 2 of 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string findings = Fixture(c.chapters).Findings();
    if (c.finding.empty())
      EXPECT_EQ(findings, "");
    else
      EXPECT_NE(findings.find(c.finding), std::string::npos) << findings;
  }
}

// Six levels, so the last is past the tutorials; only the last one's figures vary.
TEST(LevelCurve, FlagsTiesAndAnUpgradeThatDoesNotHelpOrSolves) {
  struct Case {
    const char* what;
    std::uint64_t wins, tieWins;
    std::int64_t bestMargin;
    double upgraded;      // win share after +1 CUBE
    std::string finding;  // "" for a board that passes
  };
  const Case cases[] = {
      {"clear wins, few ties, a fair upgrade", 3000, 900, 12, 0.55, ""},
      {"won only by ties", 3000, 3000, 0, 0.55, "won only by a tie"},
      {"best win by one", 3000, 0, 1, 0.55, "no clear win: best margin +1"},
      {"a third of the wins are ties", 3000, 1000, 12, 0.55, "ties are 33.3% of the wins"},
      {"+1 CUBE changes nothing", 3000, 0, 12, 0.30, "+1 CUBE does not help"},
      {"+1 CUBE solves it", 3000, 0, 12, 0.66, "+1 CUBE solves it: share 30.0% -> 66.0%, at most 65.0%"},
      {"the cap never below half", 1450, 0, 12, 0.5, ""},
      {"past half", 1450, 0, 12, 0.51, "+1 CUBE solves it: share 14.5% -> 51.0%, at most 50.0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelPlayList list = LevelPlayList::Parse("# chapter: A\na\nb\nc\nd\ne\n# chapter: B\nf\n");
    std::vector<LevelDefinition> levels;
    std::vector<SolveSummary> summaries, upgraded;
    for (int n = 0; n < 6; ++n) {
      std::string row = "R1";
      for (int k = 0; k < n + 2; ++k) row += " .";
      levels.push_back(*LevelLoader::Parse("moves 1\nvalues 2 1\ngrid\n" + row + "\n", "level.txt").level);
      SolveSummary s;
      s.placements = kPlacements;
      const std::uint64_t easy[] = {9000, 8000, 7000, 9000, 4000};  // a curve that holds
      s.wins = n < 5 ? easy[n] : c.wins;
      s.bestMargin = n < 5 ? 10 : c.bestMargin;
      s.tieWins = n < 5 ? 0 : c.tieWins;
      summaries.push_back(s);
      SolveSummary u = s;
      u.wins = n < 5 ? s.wins + 100 : static_cast<std::uint64_t>(c.upgraded * kPlacements);
      upgraded.push_back(u);
    }
    const LevelCurve curve = LevelCurve::Of(list, levels, summaries, upgraded);
    std::string findings;
    for (const CurveFinding& f : curve.Findings()) findings += f.message + "\n";
    if (c.finding.empty())
      EXPECT_EQ(findings, "");
    else
      EXPECT_NE(findings.find(c.finding), std::string::npos) << findings;
    EXPECT_DOUBLE_EQ(curve.Rows().back().upgradedShare, c.upgraded);
  }
}

// Ties are told apart from clear wins. On "R1 . . ." a cube dropped two or
// three tiles from red meets it half way, 3 v 3, and takes the tie-break (its
// first tile reads later); next to red it walls red in. Mirrored, the cube on
// the far end ties the same way and loses the tie-break.
TEST(LevelCurve, SolvesTiesApartFromClearWinsAndTheUpgradedTray) {
  const std::vector<LevelDefinition> levels{
      *LevelLoader::Parse("moves 1\nvalues 1 1\ngrid\nR1 .  .  .\n", "a.txt").level,
      *LevelLoader::Parse("moves 1\nvalues 1 1\ngrid\n.  .  .  R1\n", "b.txt").level,
      *LevelLoader::Parse("moves 3\nvalues 1 1 1\ngrid\n.  .  .  R1 .\n", "full.txt").level};
  const LevelCurve::Solved solved = LevelCurve::Solve(levels);
  ASSERT_EQ(solved.summaries.size(), 3u);
  ASSERT_EQ(solved.upgraded.size(), 3u);
  const SolveSummary& a = solved.summaries[0];
  EXPECT_EQ(a.placements, 3u);
  EXPECT_EQ(a.wins, 3u);
  EXPECT_EQ(a.tieWins, 2u);
  EXPECT_EQ(a.tieLosses, 0u);
  EXPECT_NE(LevelCurve::TieProblem(a).find("ties are 66.7% of the wins"), std::string::npos);
  const SolveSummary& b = solved.summaries[1];
  EXPECT_GE(b.tieLosses, 1u) << "the cube on the far end ties and loses";
  EXPECT_EQ(b.tieWins, 0u);
  // Two cubes on three tiles, in either order: two cubes side by side far
  // from red lose 2 v 3, so here the upgrade even hurts.
  EXPECT_EQ(solved.upgraded[0].placements, 12u);
  EXPECT_LT(solved.upgraded[0].WinShare(), a.WinShare());
  EXPECT_NE(LevelCurve::UpgradeProblem(a.WinShare(), solved.upgraded[0].WinShare()).find("does not help"),
            std::string::npos);
  EXPECT_EQ(solved.upgraded[2].placements, 0u) << "a full tray has no upgrade to solve";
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
