#include "game/diagnostics/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

namespace {

using game::ScriptRunner;
using Kind = ScriptRunner::Step::Kind;

struct ParseCase {
  std::string_view text;
  const char* error;  // empty: parses
};
const ParseCase kParseCases[] = {
    {"# a comment\n\npress shopButton\r\n", ""},
    {"tap 10,20\ndrag 1,2 3,4\ndrag SkinSlotPiece0 5,6\nplace 2,0\nwait 0.5\nkey J\nkey Escape\nshot "
     "a.png\nlist-ui\ndie\n",
     ""},
    {"press shopButton\nfly away\n", "s.txt:2: unknown step 'fly'"},
    {"press\n", "s.txt:1: wrong arguments for 'press'"},
    {"tap 10\n", "s.txt:1: tap wants X,Y, not '10'"},
    {"place 1.5,2\n", "s.txt:1: place wants a tile X,Y in whole numbers, not '1.5,2'"},
    {"wait -1\n", "s.txt:1: wait wants seconds from 0 to 3600, not '-1'"},
    {"key Meta\n", "s.txt:1: unknown key 'Meta'"},
    {"die now\n", "s.txt:1: wrong arguments for 'die'"},
    // The script's bytes never reach the terminal raw.
    {"wait 1\n\x1b[2J\a\n", "s.txt:2: unknown step '\\x1b[2J\\x07'"},
    {"press\x1b]0;owned\x07 shopButton\n", "s.txt:1: unknown step 'press\\x1b]0;owned\\x07'"},
    {std::string_view("key \0\x9b\n", 7), "s.txt:1: unknown key '\\x00\\x9b'"},
    {"tap \x1b,1\n", "s.txt:1: tap wants X,Y, not '\\x1b,1'"},
    // A tile past every board: as a float it had no int to become.
    {"place 2147483647,0\n", "s.txt:1: place wants a tile X,Y from 0,0 to 255,255, not '2147483647,0'"},
    {"carry 0,-1\n", "s.txt:1: carry wants a tile X,Y from 0,0 to 255,255, not '0,-1'"},
    {"place 256,0\n", "s.txt:1: place wants a tile X,Y from 0,0 to 255,255, not '256,0'"},
    {"place 255,255\n", ""},
    {"press \"Input Panel\n", "s.txt:1: a quote is not closed"},
    {"press Input Panel\n", "s.txt:1: wrong arguments for 'press'"},
    {"\xEF\xBB\xBFpress shopButton\n", ""},
    {"\xEF\xBB\xBF\xEF\xBB\xBFpress shopButton\n", "s.txt:1: unknown step '\xEF\xBB\xBFpress'"},
    {"press shopButton\n\xEF\xBB\xBFpress shopButton\n", "s.txt:2: unknown step '\xEF\xBB\xBFpress'"},
};

TEST(ScriptRunner, ParsesEveryStepAndNamesTheLineOfABadOne) {
  for (const ParseCase& c : kParseCases) {
    std::string error;
    auto runner = ScriptRunner::Parse(std::string(c.text), "s.txt", error);
    EXPECT_EQ(runner.has_value(), *c.error == '\0') << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  auto runner = ScriptRunner::Parse(std::string(kParseCases[1].text), "s.txt", error);
  ASSERT_TRUE(runner);
  const auto& s = runner->Steps();
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(s[1].kind, Kind::Drag);
  EXPECT_EQ(s[1].to, glm::vec2(3, 4));
  EXPECT_EQ(s[2].kind, Kind::DragObject);
  EXPECT_EQ(s[2].name, "SkinSlotPiece0");
  EXPECT_EQ(s[3].from, glm::vec2(2, 0));
  EXPECT_EQ(s[5].key, engine::Key::J);
  EXPECT_EQ(s[9].line, 10);
}

// A name with a blank goes in quotes; plain names and the other steps read as before.
TEST(ScriptRunner, QuotedArgumentsKeepTheirBlanksAndABomIsSkipped) {
  struct Case {
    const char* text;
    Kind kind;
    const char* name;
  };
  const Case cases[] = {
      {"press \"Input Panel\"\n", Kind::Press, "Input Panel"},
      {"\xEF\xBB\xBFpress shopButton\r\n", Kind::Press, "shopButton"},
      {"  press   \"a  b\"  \n", Kind::Press, "a  b"},
      {"press \"\"\n", Kind::Press, ""},
      {"press \"#hash\"\n", Kind::Press, "#hash"},
      {"drag \"Input Panel\" 3,4\n", Kind::DragObject, "Input Panel"},
      {"shot \"my shot.png\"\n", Kind::Shot, "my shot.png"},
      {"shot out/a.png\n", Kind::Shot, "out/a.png"},
      {"\"press\" x\n", Kind::Press, "x"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto runner = ScriptRunner::Parse(c.text, "s.txt", error);
    ASSERT_TRUE(runner) << c.text << ": " << error;
    ASSERT_EQ(runner->Steps().size(), 1u) << c.text;
    EXPECT_EQ(runner->Steps()[0].kind, c.kind) << c.text;
    EXPECT_EQ(runner->Steps()[0].name, c.name) << c.text;
    EXPECT_EQ(runner->Steps()[0].line, 1) << c.text;
  }
}

// The whole game from the command line on a data folder of its own.
struct ScriptRun : ::testing::Test {
  services_test::TempDir dir;
  int Run(const std::string& script, std::vector<std::string> extra = {}) {
    std::string path = dir.Path() + "/s.txt";
    std::ofstream(path) << script;
    std::vector<std::string> args{"cubeflood", "--headless", "--data-dir", dir.Path() + "/data", "--script", path};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::string error;
    auto options = game::CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), error);
    EXPECT_TRUE(options) << error;
    engine::Log::SetQuiet(true);
    return options ? game::GameApp::Run(*options, "cubeflood") : -1;
  }
  bool Exists(const std::string& file) { return std::filesystem::exists(dir.Path() + "/data/" + file); }
};

TEST_F(ScriptRun, PressesThroughTheRealPointerPathAndKeepsItsFilesInTheDataFolder) {
  testing::internal::CaptureStdout();
  int rc = Run("press shopButton\nwait 0.1\nlist-ui\n");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, ScriptRunner::kPassed);
  // The captured output must be one JSON document. Any other text on stdout would make the parse
  // throw, which is one reason Run keeps the log quiet.
  auto listed = nlohmann::json::parse(out);
  std::vector<std::string> names;
  for (const auto& o : listed["objects"]) names.push_back(o["name"]);
  EXPECT_NE(std::find(names.begin(), names.end(), "exitButton"), names.end()) << out;
  EXPECT_EQ(std::find(names.begin(), names.end(), "shopButton"), names.end()) << "under the open shop: " << out;
  EXPECT_TRUE(Exists("prefs.sqlite"));
  EXPECT_TRUE(Exists("inventory4.json"));
}

TEST_F(ScriptRun, AnUnknownObjectEndsTheRunWithItsLineAndCode2) {
  testing::internal::CaptureStderr();
  int rc = Run("wait 0.1\npress noSuchButton\npress shopButton\n");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, ScriptRunner::kFailed);
  EXPECT_NE(err.find("s.txt:2: no object named 'noSuchButton' on screen"), std::string::npos) << err;
}

TEST_F(ScriptRun, AQuotedNameReachesItsObjectAndAFailureEscapesWhatItQuotes) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("wait 0.1\npress \"Input Panel\"\nwait 0.1\n"), ScriptRunner::kPassed);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("no object named"), std::string::npos) << err;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("press \"no\x1b[31mSuch\x07\"\n"), ScriptRunner::kFailed);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("s.txt:1: no object named 'no\\x1b[31mSuch\\x07' on screen"), std::string::npos) << err;
  EXPECT_EQ(err.find_first_of("\x1b\x07"), std::string::npos) << err;
}

TEST_F(ScriptRun, AShotWithoutARendererFails) {
  testing::internal::CaptureStderr();
  int rc = Run("shot x.png\n");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, ScriptRunner::kFailed);
  EXPECT_NE(err.find("s.txt:1: shot needs a renderer"), std::string::npos) << err;
}

}  // namespace

namespace {

TEST_F(ScriptRun, APlacedPlayKeepsItsProgressInTheDataFolder) {
  std::string level = dir.Path() + "/level.txt";
  std::ofstream(level) << "moves 1\nvalues 2\ngrid\nR1 . .\n";
  std::vector<std::string> args{"cubeflood", "--headless", "--data-dir", dir.Path() + "/data",
                                "--level",   level,        "--place",    "2,0"};
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  std::string error;
  auto options = game::CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), error);
  ASSERT_TRUE(options) << error;
  engine::Log::SetQuiet(true);
  testing::internal::CaptureStdout();
  EXPECT_EQ(game::GameApp::Run(*options, "cubeflood"), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(Exists("prefs.sqlite"));
  EXPECT_TRUE(Exists("inventorySkin4.json"));
}

}  // namespace
