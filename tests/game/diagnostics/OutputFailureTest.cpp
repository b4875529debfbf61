// Outputs a run was asked for (a report, a screenshot) that cannot be
// written fail the run with a line that says so; they never pass for success.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/PixelImage.h"
#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

namespace {

const std::string kLevel = std::string(CUBEFLOOD_SOURCE_DIR) + "/assets/Levels/level01.txt";

// Wraps the given options in a full command line and returns the exit code of the app. A command
// line that does not parse gives -1, which matches neither the 0 nor the 1 the tests expect. The
// caller's strings must outlive the call, as only pointers are passed.
int RunGame(std::vector<const char*> args) {
  services_test::TempDir data;  // never the player's own folder
  args.insert(args.begin(), "cubeflood");
  args.insert(args.end(), {"--assets", CUBEFLOOD_DEFAULT_ASSET_DIR, "--data-dir", data.Path().c_str()});
  std::string error;
  auto options = game::CommandLine::Parse(static_cast<int>(args.size()), args.data(), error);
  EXPECT_TRUE(options) << error;
  return options ? game::GameApp::Run(*options, "cubeflood") : -1;
}

// The defaults describe a command that could not be started, so a failed popen also ends in code
// -1.
struct Output {
  int code = -1;
  bool signalled = false;
  std::string text;
};

Output RunPlayshots(const std::string& args) {
  Output out;
  // The path of the program is quoted for the shell but the arguments are not, so callers quote
  // their own paths. Sending stderr into stdout lets the one pipe catch error messages too.
  const std::string command = "'" + std::string(CUBEFLOOD_BINARY_DIR) + "/bin/playshots' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  // The output is read to its end before pclose waits for the process; a child blocked on a full
  // pipe would otherwise never exit.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.text.append(buf, n);
  const int status = pclose(pipe);
  // popen runs the command through a shell, which may report a child killed by a signal as 128
  // plus the signal number. An abort, signal 6, then shows as exit code 134, so both forms count
  // as signalled.
  out.signalled = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class OutputFailure : public services_test::QuietLog {};

TEST_F(OutputFailure, AReportThatCannotBeWrittenFailsTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  services_test::TempDir dir;
  const std::string report = dir.File("report.json");
  // The same arguments must succeed with an ordinary file first, which pins the failures below on
  // the output path.
  EXPECT_EQ(RunGame({"--headless", "--level", kLevel.c_str(), "--place", "0,1", "--report", report.c_str()}), 0);
  EXPECT_TRUE(std::filesystem::file_size(report) > 0);
  // Exited 0 before: the buffered write failed after the check.
  EXPECT_EQ(RunGame({"--headless", "--level", kLevel.c_str(), "--place", "0,1", "--report", "/dev/full"}), 1);
  // Here the file cannot even be opened, whereas /dev/full opens and then refuses the data.
  const std::string missingFolder = dir.File("no/such/report.json");
  EXPECT_EQ(RunGame({"--headless", "--level", kLevel.c_str(), "--place", "0,1", "--report", missingFolder.c_str()}), 1);
}

TEST_F(OutputFailure, AScreenshotThatCannotBeWrittenIsNotReportedSaved) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  engine::PixelImage image(4, 4, 4);
  std::string why;
  EXPECT_FALSE(image.SavePng("/dev/full", &why));  // stb's writer said it saved
  EXPECT_NE(why.find("/dev/full"), std::string::npos) << why;
}

TEST_F(OutputFailure, PlayshotsRefusesBadNumbersWithAMessage) {
  // Without the program the shell would exit with 127 and each case below would fail for a
  // misleading reason.
  ASSERT_TRUE(std::filesystem::exists(std::string(CUBEFLOOD_BINARY_DIR) + "/bin/playshots"));
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      {"--coins abc", "--coins"},  // uncaught std::invalid_argument before
      {"--coins 99999999999", "--coins"},
      {"--at x", "--at"},
      {"--at 0.5,,3", "--at"},
      {"--at -1", "--at"},
      {"--level '" + kLevel + "' --place nowhere", "--place"},  // dereferenced nothing before
      {"--out", "needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Output o = RunPlayshots(c.args);
    EXPECT_FALSE(o.signalled) << o.text;
    EXPECT_EQ(o.code, 1) << o.text;
    EXPECT_NE(o.text.find(c.says), std::string::npos) << o.text;
  }
}

TEST_F(OutputFailure, PlayshotsHelpPrintsItsUsageAndPlaysNothing) {
  services_test::TempDir dir;
  // The shots are pointed at an empty folder, so any name found there means that a level was
  // played.
  const Output o = RunPlayshots("--help --out '" + dir.Path() + "'");
  EXPECT_EQ(o.code, 0) << o.text;
  EXPECT_NE(o.text.find("usage: playshots"), std::string::npos) << o.text;
  EXPECT_TRUE(dir.Names().empty()) << "played a level and saved shots before";
}

}  // namespace
