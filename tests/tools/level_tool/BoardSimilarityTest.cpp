/*
 * Compares one asymmetric base board with hand-written variants and checks which of them count as
 * near copies. A variant may be turned, mirrored or have its rival colours swapped, and may differ
 * in one cell on top of that; two cells make it another board. Each pair is compared in both
 * directions, and the tray has no say in the result.
 */
#include "tools/level_tool/BoardSimilarity.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/LevelLoader.h"

namespace game {
namespace {

LevelDefinition Board(const std::string& grid, const std::string& tray = "moves 1\nvalues 3\n") {
  const LevelLoadResult r = LevelLoader::Parse(tray + "grid\n" + grid, "case.txt");
  // An ASSERT cannot be used in a function that returns a value, so a bad grid is reported here
  // and the test goes on with an empty definition.
  EXPECT_TRUE(r.level) << (r.errors.empty() ? "" : r.errors[0].ToString());
  return r.level.value_or(LevelDefinition{});
}

// A 3x4 board with nothing symmetric about it, so every turn and mirror is a
// different grid.
const char* kBase =
    "R2 . .\n"
    ".  _ .\n"
    ".  . P1\n"
    ".  . .\n";

TEST(BoardSimilarity, FindsCopiesUnderTurnsMirrorsAndOneCell) {
  struct Case {
    const char* what;
    std::string grid;
    bool nearCopy;
    // Read only for near copies; the 0 in the other rows is not checked.
    int differing;
  };
  // Moving a rival changes two cells, the one it left and the one it took, so it falls outside the
  // one-cell allowance.
  const Case cases[] = {
      {"the same grid", kBase, true, 0},
      {"mirrored left-right", ".  . R2\n. _ .\nP1 . .\n. . .\n", true, 0},
      {"turned half way", ". . .\nP1 . .\n. _ .\n. . R2\n", true, 0},
      {"turned a quarter (4x3)", ". . . R2\n. . _ .\n. P1 . .\n", true, 0},
      {"rival colours swapped", "P2 . .\n. _ .\n. . R1\n. . .\n", true, 0},
      {"one weight differs", "R3 . .\n. _ .\n. . P1\n. . .\n", true, 1},
      {"one hole filled", "R2 . .\n. . .\n. . P1\n. . .\n", true, 1},
      {"mirrored and one cell differs", ". . R2\n. _ .\nP1 . .\n. . _\n", true, 1},
      {"two cells differ", "R2 . .\n. . .\n. . P1\n. . _\n", false, 0},
      {"a rival moved", "R2 . .\n. _ .\n. . .\nP1 . .\n", false, 0},
      {"another size", "R2 . . .\n. _ . .\n. . P1 .\n. . . .\n", false, 0},
  };
  const LevelDefinition base = Board(kBase);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoardLikeness like = BoardSimilarity::Compare(base, Board(c.grid));
    EXPECT_EQ(like.nearCopy, c.nearCopy);
    if (c.nearCopy) {
      EXPECT_EQ(like.differingCells, c.differing);
    }
    // Likeness does not depend on which board is asked first.
    EXPECT_EQ(BoardSimilarity::Compare(Board(c.grid), base).nearCopy, c.nearCopy);
  }
}

TEST(BoardSimilarity, IgnoresTheTray) {
  EXPECT_TRUE(BoardSimilarity::Compare(Board(kBase), Board(kBase, "moves 2\nvalues 1 5 2\n")).nearCopy);
}

}  // namespace
}  // namespace game
