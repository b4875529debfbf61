/*
 * Checks the static level warnings and the prediction of whether some choice of placements leaves
 * a level stuck. The prediction is compared both with a hand-set answer and with the solver's
 * tally for the same parsed level, so the two implementations must agree.
 */
#include "game/rules/LevelChecks.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/LevelLoader.h"
#include "game/rules/LevelSolver.h"

namespace game {
namespace {

TEST(LevelChecks, StuckRiskAgreesWithPlayingEveryPlacement) {
  struct Case {
    const char* what;
    std::string text;
    bool canGetStuck;
  };
  // In the second case a cube at x = 1 leaves x = 3 and 4 unreached. With two moves, as in the
  // third, at least one cube must land beyond the hole, so that region always floods.
  const Case cases[] = {
      {"all reachable", "moves 1\nvalues 2 2\ngrid\nR1 . .\n", false},
      {"avoidable region beyond a hole", "moves 1\nvalues 2 2\ngrid\nR1 . _ . .\n", true},
      {"region the cubes cannot avoid", "moves 2\nvalues 2 2 2\ngrid\nR1 . _ . .\n", false},
      {"moves fill the board", "moves 2\nvalues 2 2 2\ngrid\nR1 . .\n", true},
      {"a player tile touches the far region", "moves 1\nvalues 2 2\ngrid\nR1 . _ Y1 .\n", false},
      {"no owned tile: the cube starts the flood", "moves 1\nvalues 2 2\ngrid\n. . .\n", false},
      {"no owned tile, two regions", "moves 1\nvalues 2 2\ngrid\n. _ .\n", true},
  };
  for (const Case& c : cases) {
    const LevelLoadResult r = LevelLoader::Parse(c.text, "case.txt");
    ASSERT_TRUE(r.level) << c.what;
    EXPECT_EQ(LevelChecks::CanGetStuck(*r.level), c.canGetStuck) << c.what;
    const SolveSummary s = LevelSolver::Solve(*r.level);
    // A board filled before the spread counts as stuck too, as in the fourth case, where two cubes
    // take both empty tiles.
    EXPECT_EQ(s.stuck + s.fullBeforeSpread > 0, c.canGetStuck) << c.what;
  }
}

TEST(LevelChecks, WarnsAboutSizeAndAMissingUpgradeWeight) {
  const LevelLoadResult r =
      LevelLoader::Parse("moves 1\nvalues 2\ngrid\nR1 . . . . . . .\n. . . . . . . .\n", "wide.txt");
  ASSERT_TRUE(r.level);
  std::vector<std::string> got;
  for (const LevelError& w : LevelChecks::Warnings(*r.level)) got.push_back(w.ToString());
  // Slots count from 0: one move uses slot 0, so the extra cube would need a weight in slot 1. The
  // size warning comes first although its line is later.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "wide.txt:3:1: warning: grid is 8x2; a phone held upright shows at most 7x9",
                     "wide.txt:2:1: warning: values has no weight for slot 1, so the extra-move upgrade cannot add a "
                     "cube",
                 }));
}

}  // namespace
}  // namespace game
