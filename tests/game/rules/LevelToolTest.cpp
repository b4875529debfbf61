// The level tool's command line, run as the built program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kTool = std::filesystem::path(CUBEFLOOD_BINARY_DIR) / "bin" / "level_tool";
const std::filesystem::path kLevels = std::filesystem::path(CUBEFLOOD_SOURCE_DIR) / "assets" / "Levels";

// The code stays -1 when the pipe cannot be opened or the tool does not exit normally, a value
// that matches none of the exit codes expected below. The text mixes both output streams.
struct Output {
  int code = -1;
  std::string text;
};

// The tool's own path is quoted here, but args goes to the shell as it is, so callers put single
// quotes around each file path. Merging stderr into stdout lets a test search for a message
// without knowing its stream; it also means the --json tests parse whatever either stream printed.
Output RunTool(const std::string& args) {
  Output out;
  std::string command(1, '\'');
  command.append(kTool.string()).append("' ").append(args).append(" 2>&1");
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  // Reads until fread returns 0, so the tool can finish writing before pclose waits for it. The
  // buffer has no terminating null, hence the append with an explicit length.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.text.append(buf, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not the exit code; a tool killed by a signal has no exit code
  // and is reported as -1.
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class LevelTool : public testing::Test {
 protected:
  // A failed assertion in SetUp keeps the test body from running, so an unbuilt tool gives this
  // one message instead of confusing mismatches.
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(kTool)) << "build the level_tool target first"; }
};

TEST_F(LevelTool, SolveJsonReportsTheTrayAndAWinningPlacement) {
  const Output o = RunTool("solve --json '" + (kLevels / "level01.txt").string() + "'");
  ASSERT_EQ(o.code, 0) << o.text;
  const nlohmann::json report = nlohmann::json::parse(o.text);
  ASSERT_EQ(report.size(), 1u);
  const nlohmann::json& level = report[0];
  EXPECT_EQ(level["moves"], 1);
  EXPECT_EQ(level["cubes"], nlohmann::json::array({5}));
  // One cube can go on any of the eight empty tiles of the 3x3 board, and each of those placements
  // wins.
  EXPECT_EQ(level["placements"], 8);
  EXPECT_EQ(level["wins"], 8);
  EXPECT_TRUE(level["canWin"].get<bool>());
  EXPECT_TRUE(level["winningPlacement"].is_string());
}

TEST_F(LevelTool, SolveGivesUpOnABoardBeyondItsBudgetAndSaysSo) {
  // The largest board a level may have, with three moves: 65535 x 65534 x 65533 x 6 placements.
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "largest_board.txt";
  {
    // The inner scope closes the stream, so the whole board is on disk before the tool opens it.
    std::ofstream out(file);
    out << "moves 3\nvalues 1 2 3\ngrid\nR1";
    // Column 0 of the first row is already taken by R1, so this loop starts at 1. That leaves
    // 65536 - 1 = 65535 empty tiles for the first cube.
    for (int c = 1; c < 256; ++c) out << " .";
    out << "\n";
    for (int r = 1; r < 256; ++r) {
      for (int c = 0; c < 256; ++c) out << (c ? " ." : ".");
      out << "\n";
    }
  }
  // Giving up has its own exit code, 2, and still names the size of the search. The final factor
  // of 6 in that number is the 3! orders of three cubes.
  const Output o = RunTool("solve '" + file.string() + "'");
  EXPECT_EQ(o.code, 2) << o.text;
  EXPECT_NE(o.text.find("gave up: 1688695245766620 placements on 65536 tiles"), std::string::npos) << o.text;
  const Output json = RunTool("solve --json '" + file.string() + "'");
  EXPECT_TRUE(nlohmann::json::parse(json.text)[0]["gaveUp"].get<bool>()) << json.text;
}

TEST_F(LevelTool, ControlBytesOfALevelFileNeverReachTheTerminal) {
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "escape_codes.txt";
  // Two files are needed to cover two output paths: this one has a line that is no valid setting,
  // so validate has an error to print, while the .ok file loads and brings its name into the
  // output of solve. Both temporary streams close at the end of their statement.
  std::ofstream(file) << "name \x1b[2J\x1b]0;owned\x07\nmoves 1\nvalues 2\n\x1b[31mcolour 1\ngrid\nR1 .\n";
  std::ofstream(file.string() + ".ok") << "name \x1b[2Jcleared\nmoves 1\nvalues 2\ngrid\nR1 .\n";
  for (const std::string& args : {"validate '" + file.string() + "'", "solve '" + file.string() + ".ok'"}) {
    SCOPED_TRACE(args);
    const Output o = RunTool(args);
    EXPECT_EQ(o.text.find('\x1b'), std::string::npos) << o.text;
    // The escape byte must appear spelled out as the characters \x1b, so the text stays readable
    // rather than being dropped.
    EXPECT_NE(o.text.find("\\x1b["), std::string::npos) << o.text;
  }
}

// Positions are line:column, both counted from 1: in "moves 5" the 5 is column 7, and in ". R0"
// the R is column 3. Expecting both errors from one run shows that checking goes on after the
// first.
TEST_F(LevelTool, ValidateListsEveryErrorWithPosition) {
  const std::filesystem::path bad = std::filesystem::temp_directory_path() / "cubeflood_bad_level.txt";
  std::ofstream(bad) << "moves 5\nvalues 1\ngrid\n. R0\n";
  const Output o = RunTool("validate '" + bad.string() + "'");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.text.find(bad.string() + ":1:7: moves must be 1 to 3"), std::string::npos) << o.text;
  EXPECT_NE(o.text.find(bad.string() + ":4:3: bad weight in 'R0'"), std::string::npos) << o.text;
  std::filesystem::remove(bad);
}

TEST_F(LevelTool, StrictValidationFailsOnABoardThatCanGetStuck) {
  const std::filesystem::path stuck = std::filesystem::temp_directory_path() / "cubeflood_stuck_level.txt";
  std::ofstream(stuck) << "moves 1\nvalues 2 2 2\ngrid\nR1 . _ . .\n";
  EXPECT_EQ(RunTool("validate '" + stuck.string() + "'").code, 0);
  const Output o = RunTool("validate --strict '" + stuck.string() + "'");
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.text.find(stuck.string() + ":4:8: warning: this empty region of 2 tile(s)"), std::string::npos) << o.text;
  std::filesystem::remove(stuck);
}

// Rows print from the highest y down, so the cube 5 at 0,1 is the left tile of the middle row,
// directly above R1. Yellow totals 5+6+7+6+7+8 = 39 against red's 1+2+3 = 6.
TEST_F(LevelTool, PrintShowsTheBoardAfterTheSpread) {
  const Output o = RunTool("print '" + (kLevels / "level01.txt").string() + "' --place 0,1");
  ASSERT_EQ(o.code, 0) << o.text;
  EXPECT_NE(o.text.find("Y6 Y7 Y8\nY5 Y6 Y7\nR1 R2 R3\n"), std::string::npos) << o.text;
  EXPECT_NE(o.text.find("winner: YOU"), std::string::npos) << o.text;
  EXPECT_EQ(RunTool("print '" + (kLevels / "level01.txt").string() + "' --place 0,0").code, 1)
      << "a drop on the red tile is refused";
}

TEST_F(LevelTool, GeneratePrintsLoadableBoardsAndItsSpeed) {
  const Output o = RunTool("generate --size 4x5-5x5 --rivals 2 --moves 1 --share 10-40 --seed 3 --count 2 --jobs 2");
  ASSERT_EQ(o.code, 0) << o.text;
  EXPECT_NE(o.text.find("kept 2 in "), std::string::npos) << o.text;
  EXPECT_NE(o.text.find(" proposed/s, "), std::string::npos) << o.text;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "cubeflood_generated.txt";
  const std::size_t first = o.text.find("# win share");
  // If no header exists, first is npos and first + 1 wraps to 0, so this search fails too.
  // Asserting on second alone therefore covers both.
  const std::size_t second = o.text.find("# win share", first + 1);
  ASSERT_NE(second, std::string::npos) << o.text;
  // The slice runs from the first header up to the second, giving a file with a single level; the
  // header line stays in and must load as part of it.
  std::ofstream(file) << o.text.substr(first, second - first);
  const Output solved = RunTool("solve --json '" + file.string() + "'");
  ASSERT_EQ(solved.code, 0) << solved.text;
  // The share is solved again from the printed text, so the check does not rely on the generator's
  // own figure. The 10-40 given to --share is in percent, while winShare is a fraction.
  const double share = nlohmann::json::parse(solved.text)[0]["winShare"].get<double>();
  EXPECT_GE(share, 0.10);
  EXPECT_LE(share, 0.40);
  std::filesystem::remove(file);

  EXPECT_EQ(RunTool("generate --rivals 7").code, 1);
  EXPECT_EQ(RunTool("generate --share ten").code, 1);
}

TEST_F(LevelTool, CurveFlagsNearCopies) {
  const std::string one = "'" + (kLevels / "level01.txt").string() + "'";
  const std::string two = "'" + (kLevels / "level02.txt").string() + "'";
  const Output fine = RunTool("solve --summary " + one + " " + two);
  EXPECT_EQ(fine.code, 0) << fine.text;
  EXPECT_NE(fine.text.find("First Drop"), std::string::npos) << fine.text;
  // Listing level01 twice guarantees a near copy, and level02 sits between so the two copies are
  // not neighbours in the list.
  const Output copies = RunTool("curve " + one + " " + two + " " + one);
  EXPECT_EQ(copies.code, 2) << copies.text;
  EXPECT_NE(copies.text.find("near copy of"), std::string::npos) << copies.text;
  EXPECT_EQ(RunTool("curve --list /nonexistent/levels.txt").code, 1);
}

// The table the game reads: one line per listed level, margins from the
// solver, and a list with a bad level writes nothing.
TEST_F(LevelTool, StarsWritesEveryListedLevelsMarginsOrNothing) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cubeflood-star-table";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "a.txt") << "moves 1\nvalues 4\ngrid\nR1 .  .  .  .\n";  // best +21
  std::ofstream(dir / "b.txt") << "moves 1\nvalues 3\ngrid\nR4 .  .  .\n";     // best +8
  std::ofstream(dir / "list.txt") << "# chapter: One\na.txt\n# chapter: Two\nb.txt\n";
  const std::filesystem::path out = dir / "stars.txt";
  Output o = RunTool("stars --list '" + (dir / "list.txt").string() + "' --out '" + out.string() + "'");
  ASSERT_EQ(o.code, 0) << o.text;
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line.substr(0, line.rfind(' ')));
  EXPECT_EQ(lines, (std::vector<std::string>{"a.txt 11 21", "b.txt 4 8"}));

  std::ofstream(dir / "list.txt") << "a.txt\nmissing.txt\n";
  std::filesystem::remove(out);
  o = RunTool("stars --list '" + (dir / "list.txt").string() + "' --out '" + out.string() + "'");
  EXPECT_NE(o.code, 0);
  EXPECT_NE(o.text.find("missing.txt"), std::string::npos) << o.text;
  EXPECT_FALSE(std::filesystem::exists(out));
  std::filesystem::remove_all(dir);
}

}  // namespace
