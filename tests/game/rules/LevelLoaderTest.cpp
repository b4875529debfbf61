#include "game/rules/LevelLoader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

// Five columns by four rows with a hole in each corner. The double spaces matter, because reported
// columns count characters and not cells.
constexpr const char* kExample =
    "# comment lines start with #\n"
    "name Corner Pocket\n"
    "moves 2\n"
    "values 1 2 3\n"
    "grid\n"
    "_  .  .  .  _\n"
    ".  R2 .  .  .\n"
    ".  .  .  P1 .\n"
    "_  .  .  .  _\n";

// Returns the messages in the order the loader reports them, and on the way checks that a level is
// present exactly when there are no errors.
std::vector<std::string> Errors(const std::string& text) {
  const LevelLoadResult r = LevelLoader::Parse(text, "f.txt");
  std::vector<std::string> out;
  for (const LevelError& e : r.errors) out.push_back(e.ToString());
  EXPECT_EQ(r.level.has_value(), out.empty());
  return out;
}

TEST(LevelLoader, ReadsTheExample) {
  const LevelLoadResult r = LevelLoader::Parse(kExample, "example.txt");
  // The message after << is evaluated on failure alone, so front() is not called on an empty list.
  ASSERT_TRUE(r.errors.empty()) << r.errors.front().ToString();
  const LevelDefinition& level = *r.level;
  EXPECT_EQ(level.name, "Corner Pocket");
  EXPECT_EQ(level.moves, 2);
  EXPECT_EQ(level.values, (std::vector<std::int32_t>{1, 2, 3}));
  // The tray takes the first `moves` weights: 2 moves take 1 and 2, and the 3 is left over.
  EXPECT_EQ(level.TrayCubes(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(level.columns, 5);
  EXPECT_EQ(level.rows, 4);
  // 5 x 4 = 20 cells less 4 holes. This has to be an ASSERT, as the lines below index up to 15.
  ASSERT_EQ(level.tiles.size(), 16u);
  // Reading order, y = 0 on the bottom row.
  EXPECT_EQ(level.tiles[0].coord, (GridCoord{1, 3}));
  // The top row has three tiles, indices 0 to 2, because of its holes. Index 3 is therefore {0, 2}
  // and index 4 is {1, 2}.
  EXPECT_EQ(level.tiles[4].coord, (GridCoord{1, 2}));
  EXPECT_EQ(level.tiles[4].owner, BlockType::RedEnemy);
  EXPECT_EQ(level.tiles[4].weight, 2);
  // Row y = 2 takes indices 3 to 7 and row y = 1 takes 8 to 12, so 11 is x = 3.
  EXPECT_EQ(level.tiles[11].coord, (GridCoord{3, 1}));
  EXPECT_EQ(level.tiles[11].owner, BlockType::PinkEnemy);
  EXPECT_EQ(level.tiles[15].coord, (GridCoord{3, 0}));
  // Lines count from 1 and include the comment line. The R2 starts at character 4, after a dot and
  // two spaces.
  EXPECT_EQ(level.tilePos[4].line, 7);
  EXPECT_EQ(level.tilePos[4].column, 4);
  // 16 tiles less the two owned ones.
  EXPECT_EQ(level.MakeBoard().EmptyCount(), 14);
}

TEST(LevelLoader, AcceptsWindowsLineEndsAndTabs) {
  // The blank line at the end must not count as a grid row, nor may the carriage return become
  // part of a cell or number.
  const LevelLoadResult r = LevelLoader::Parse("moves 1\r\nvalues 2\r\ngrid\r\nR1\t.\r\n.\t.\r\n\r\n", "crlf.txt");
  ASSERT_TRUE(r.errors.empty()) << r.errors.front().ToString();
  EXPECT_EQ(r.level->tiles.size(), 4u);
  EXPECT_EQ(r.level->values, std::vector<std::int32_t>{2});
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
// No trailing space. Cell n starts at column 2n - 1, so cell 257 is at column 513, which the
// size-limit case expects.
std::string Row(int cells) { return Repeat(". ", cells - 1) + "."; }

TEST(LevelLoader, ErrorsNameFileLineAndColumn) {
  const std::string head = "moves 1\nvalues 2\ngrid\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {head + ". .\n. . .\n", "f.txt:5:5: row has 3 cells but the first row (line 4) has 2"},
      {head + ". . .\n. .\n", "f.txt:5:4: row has 2 cells but the first row (line 4) has 3"},
      {head + ". R0\n", "f.txt:4:3: bad weight in 'R0': weights are whole numbers from 1 to 1000000"},
      {head + ".  Rx\n", "f.txt:4:4: bad weight in 'Rx': weights are whole numbers from 1 to 1000000"},
      {head + ". X3\n",
       "f.txt:4:3: unknown cell 'X3': expected '.', '_' or an owner letter (Y, R, P, O, V) with a weight"},
      {head + "r3 .\n",
       "f.txt:4:1: unknown cell 'r3': expected '.', '_' or an owner letter (Y, R, P, O, V) with a weight"},
      {head + ". R\n", "f.txt:4:3: 'R' needs a weight, as in R2"},
      {head, "f.txt:3:1: grid has no rows"},
      {head + "_ _\n", "f.txt:3:1: grid has no tiles"},
      {"moves 2\nvalues 1 2\ngrid\nR1 .\n", "f.txt:3:1: grid has 1 empty tile(s), too few for 2 move(s)"},
      {"moves 1\nvalues 2\n", "f.txt:1:1: missing 'grid' line"},
      {"values 2\ngrid\n. .\n", "f.txt:1:1: missing 'moves' line"},
      {"moves 1\ngrid\n. .\n", "f.txt:1:1: missing 'values' line"},
      {"moves 0\nvalues 1\ngrid\n. .\n", "f.txt:1:7: moves must be 1 to 3, got '0'"},
      {"moves 4\nvalues 1\ngrid\n. .\n", "f.txt:1:7: moves must be 1 to 3, got '4'"},
      {"moves two\nvalues 1\ngrid\n. .\n", "f.txt:1:7: moves must be 1 to 3, got 'two'"},
      {"moves 1 2\nvalues 1\ngrid\n. .\n", "f.txt:1:1: 'moves' takes one number"},
      {"moves 3\n  values 1 2\ngrid\n. . .\n", "f.txt:2:3: values lists 2 cube weight(s) but moves is 3"},
      {"moves 1\nvalues 1 0\ngrid\n. .\n", "f.txt:2:10: cube weight must be a whole number from 1 to 1000000, got '0'"},
      {"moves 1\nvalues -2\ngrid\n. .\n", "f.txt:2:8: cube weight must be a whole number from 1 to 1000000, got '-2'"},
      {"moves 1\nvalues\ngrid\n. .\n", "f.txt:2:1: 'values' needs at least one cube weight"},
      {"moves 1\nvalues 1\nmoves 1\ngrid\n. .\n", "f.txt:3:1: duplicate 'moves' (first at line 1)"},
      {"moves 1\nvalues 1\nsize 3\ngrid\n. .\n",
       "f.txt:3:1: unknown key 'size' (expected moves, values, name or grid)"},
      {"moves 1\nvalues 1\ngrid 3\n. .\n", "f.txt:3:6: nothing may follow 'grid'; the rows start on the next line"},
      // A file's control bytes are shown, never sent to the terminal.
      {"moves 1\nvalues 1\n\x1b[31mkey\ngrid\n. .\n",
       "f.txt:3:1: unknown key '\\x1b[31mkey' (expected moves, values, name or grid)"},
      // The size limit: 3000x3000 once took 7 GB in the game and never ended in solve.
      {head + Row(257) + "\n", "f.txt:4:513: row has 257 cells; a level may have at most 256 columns"},
      {head + Repeat(Row(2) + "\n", 257), "f.txt:260:1: grid has more than 256 rows, the most a level may have"},
  };
  for (const Case& c : cases) EXPECT_EQ(Errors(c.text), std::vector<std::string>{c.error}) << c.text;
}

TEST(LevelLoader, CollectsEveryErrorAndBuildsNothing) {
  const std::vector<std::string> errors = Errors("moves 9\nvalues 1\ngrid\nR0 .\n. Q1 .\n");
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "f.txt:1:7: moves must be 1 to 3, got '9'",
                        "f.txt:4:1: bad weight in 'R0': weights are whole numbers from 1 to 1000000",
                        "f.txt:5:6: row has 3 cells but the first row (line 4) has 2",
                        "f.txt:5:3: unknown cell 'Q1': expected '.', '_' or an owner letter (Y, R, P, O, V) with a "
                        "weight",
                    }));
}

TEST(LevelLoader, ReadsOnlyRegularFilesOfBoundedSize) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("levels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir / "zero");
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  std::filesystem::remove(dir / "fifo");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "huge") << std::string(LevelLoader::kMaxFileBytes + 1, '#');
  struct Case {
    const char* name;
    const char* says;
  };
  for (const Case& c :
       {Case{"zero", "cannot read level file"}, Case{"fifo", "cannot read level file"}, Case{"huge", "larger than"}}) {
    SCOPED_TRACE(c.name);
    const LevelLoadResult r = LevelLoader::LoadFile(dir / c.name);  // returned at all: no hang
    EXPECT_FALSE(r.level.has_value());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].ToString().find(c.says), std::string::npos) << r.errors[0].ToString();
  }
  std::filesystem::remove_all(dir);
}

TEST(LevelLoader, MissingFileNamesThePath) {
  const LevelLoadResult r = LevelLoader::LoadFile("/nonexistent/level99.txt");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_FALSE(r.level.has_value());
  EXPECT_EQ(r.errors[0].ToString(), "/nonexistent/level99.txt:1:1: cannot read level file");
  // A directory exists but is not a regular file, so it must give one error and no level.
  const LevelLoadResult dir = LevelLoader::LoadFile(CUBEFLOOD_SOURCE_DIR);
  EXPECT_FALSE(dir.level.has_value());
  EXPECT_EQ(dir.errors.size(), 1u);
}

}  // namespace
}  // namespace game
