#include "game/app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using game::CommandLine;

namespace {

// Takes the words by value, so adding the program name leaves the caller's list alone. The name
// fills the first slot, as in main, and an empty list still gives a count of 1. Unlike main's
// array, this one has no null after the last word, so the parser must stop at the count.
std::optional<CommandLine> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "cubeflood");
  return CommandLine::Parse(static_cast<int>(args.size()), args.data(), error);
}

}  // namespace

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
  std::string error;
  auto c = Parse({}, error);
  ASSERT_TRUE(c) << error;
  EXPECT_FALSE(c->headless);
  EXPECT_EQ(c->width, 540);
  EXPECT_EQ(c->height, 960);
  // -1 cannot be asked for, since --frames refuses zero and negative numbers; it can only mean the
  // option was absent.
  EXPECT_EQ(c->frames, -1);
  EXPECT_FALSE(c->seed);
  EXPECT_TRUE(c->dataDir.empty());
}

TEST(CommandLine, EveryOptionIsRead) {
  std::string error;
  auto c = Parse({"--headless", "--offscreen", "--fullscreen", "--showcase", "--frame-time",
                  "--data-dir", "/tmp/d",      "--assets",     "a",          "--font",
                  "f.ttf",      "--size",      "720x1280",     "--seed",     "18446744073709551615",
                  "--frames",   "3",           "--screenshot", "s.png",      "--level",
                  "l.txt",      "--place",     "1,2;3,4",      "--report",   "r.json",
                  "-h"},
                 error);
  ASSERT_TRUE(c) << error;
  EXPECT_TRUE(c->headless && c->offscreen && c->fullscreen && c->showcase && c->frameTime && c->help);
  EXPECT_EQ(c->dataDir, "/tmp/d");
  EXPECT_EQ(c->assetDir, "a");
  EXPECT_EQ(c->fontPath, "f.ttf");
  EXPECT_EQ(c->width, 720);
  EXPECT_EQ(c->height, 1280);
  EXPECT_EQ(c->seed, 18446744073709551615ull);
  EXPECT_EQ(c->frames, 3);
  EXPECT_EQ(c->screenshot, "s.png");
  EXPECT_EQ(c->level, "l.txt");
  EXPECT_EQ(c->place, "1,2;3,4");
  EXPECT_EQ(c->report, "r.json");
  auto scripted = Parse({"--headless", "--script", "s.txt", "--list-ui"}, error);
  ASSERT_TRUE(scripted) << error;
  EXPECT_EQ(scripted->script, "s.txt");
  EXPECT_TRUE(scripted->listUi);
}

TEST(CommandLine, BadInputIsAnErrorNeverAGuess) {
  struct Case {
    std::vector<const char*> args;
    const char* errorPart;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"headless"}, "unknown option 'headless'"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--headless", "--level"}, "--level needs a value"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed wants a whole number"},
      {{"--seed", "12abc"}, "'12abc'"},
      {{"--seed", "18446744073709551616"}, "--seed wants"},  // one past the largest
      {{"--seed", ""}, "--seed needs a value"},
      {{"--headless", "--level", "l.txt", "--place", "0,1", "--report", ""},
       "--report needs a value"},  // wrote nothing, silently
      {{"--offscreen", "--screenshot", ""}, "--screenshot needs a value"},
      {{"--frames", "0"}, "--frames wants a positive whole number"},
      {{"--frames", "-3"}, "--frames wants"},
      {{"--frames", "2.5"}, "'2.5'"},
      {{"--frames", "99999999999"}, "--frames wants"},
      {{"--size", "540"}, "--size wants WxH"},
      {{"--size", "540x"}, "--size wants"},
      {{"--size", "x960"}, "--size wants"},
      {{"--size", "540x960x2"}, "--size wants"},
      {{"--size", "540X960"}, "--size wants"},
      {{"--size", "63x960"}, "--size wants"},
      {{"--size", "540x16385"}, "--size wants"},
      {{"--size", "-540x960"}, "--size wants"},
      {{"--place", "1,1"}, "--place needs --level"},
      {{"--script"}, "--script needs a value"},
      {{"--script", "s.txt", "--showcase"}, "drive the game screen"},
      {{"--list-ui", "--level", "l.txt", "--place", "1,1"}, "drive the game screen"},
      // A forgotten value must not swallow the next option.
      {{"--data-dir", "--headless"},
       "--data-dir needs a value, not the option --headless (write ./--headless for a file of that name)"},
      {{"--headless", "--script", "--list-ui"}, "--script needs a value, not the option --list-ui"},
      {{"--report", "-h"}, "--report needs a value, not the option -h"},
      {{"--level", "--place", "1,1"}, "--level needs a value, not the option --place"},
      {{"--level", "l.txt", "--place", "--report", "r.json"}, "--place needs a value, not the option --report"},
      {{"--frames", "--seed", "3"}, "--frames needs a value, not the option --seed"},
      {{"--size", "--fullscreen"}, "--size needs a value, not the option --fullscreen"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const char* a : c.args) label += std::string(a) + " ";
    SCOPED_TRACE(label);
    std::string error;
    EXPECT_FALSE(Parse(c.args, error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

// Only a known option is refused as a value: a name that merely starts with
// dashes is a name, and ./--x reaches a folder called --x.
TEST(CommandLine, AValueThatIsNoOptionIsTakenAsWritten) {
  struct Case {
    std::vector<const char*> args;
    std::string CommandLine::*field;
    const char* value;
  };
  const Case cases[] = {
      {{"--data-dir", "./--headless", "--headless"}, &CommandLine::dataDir, "./--headless"},
      {{"--data-dir", "--saves"}, &CommandLine::dataDir, "--saves"},
      {{"--screenshot", "-"}, &CommandLine::screenshot, "-"},
      {{"--report", "--headless.json", "--level", "l", "--place", "1,1"}, &CommandLine::report, "--headless.json"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto parsed = Parse(c.args, error);
    ASSERT_TRUE(parsed) << c.args[0] << " " << c.args[1] << ": " << error;
    EXPECT_EQ((*parsed).*c.field, c.value);
  }
}
