#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/AppendFile.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"
#include "tests/engine/services/WriteProtect.h"

TEST(Log, HistoryKeepsLevelPrefixes) {
  engine::Log::SetQuiet(true);
  engine::Log::ClearHistory();
  engine::Log::Info("plain");
  engine::Log::Warning("careful");
  ASSERT_EQ(engine::Log::History().size(), 2u);
  EXPECT_EQ(engine::Log::History()[0], "plain");
  EXPECT_EQ(engine::Log::History()[1], "warning: careful");
  // Contains matches part of a line: "care" is found inside "warning: careful".
  EXPECT_TRUE(engine::Log::Contains("care"));
}

TEST(Log, ControlBytesFromFilesAreEscaped) {
  engine::Log::SetQuiet(true);
  engine::Log::ClearHistory();
  // A raw escape byte and a line feed go in. Each comes out as a backslash, an x and two hex
  // digits, so the message stays a single history entry.
  engine::Log::Error("unknown key '\x1b[31mred'\nfake line");
  ASSERT_EQ(engine::Log::History().size(), 1u);
  EXPECT_EQ(engine::Log::History()[0], "error: unknown key '\\x1b[31mred'\\x0afake line");
}

TEST(Log, InfoLinesReachStderrOnlyWhenVerbose) {
  struct Case {
    bool verbose;
    engine::Log::Level level;
    bool onStderr;
  };
  const Case cases[] = {
      {false, engine::Log::Level::Info, false},
      {true, engine::Log::Level::Info, true},
      {false, engine::Log::Level::Warning, true},
      {false, engine::Log::Level::Error, true},
  };
  engine::Log::SetQuiet(false);
  for (const Case& c : cases) {
    engine::Log::SetVerbose(c.verbose);
    engine::Log::ClearHistory();
    testing::internal::CaptureStderr();
    engine::Log::Write(c.level, "offSetY: 0");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("offSetY: 0") != std::string::npos, c.onStderr) << "verbose " << c.verbose;
    EXPECT_TRUE(engine::Log::Contains("offSetY: 0")) << "the log keeps every line";
  }
  engine::Log::SetVerbose(false);
  engine::Log::SetQuiet(true);
}

class LogFile : public services_test::QuietLog {
 protected:
  // Runs before the fixture's members are destroyed, so the log lets go of its file while dir
  // still exists, even when an ASSERT ends the test early.
  void TearDown() override { engine::Log::CloseFile(); }
  services_test::TempDir dir;
};

TEST_F(LogFile, RotatesAtItsSizeKeepingOneOldFile) {
  const std::string path = dir.File("log.txt");
  const std::string line(99, 'x');  // 100 bytes with its newline
  ASSERT_TRUE(engine::Log::OpenFile(path));
  const std::size_t lines = 3 * engine::Log::kMaxFileBytes / 100;  // three files' worth
  for (std::size_t i = 0; i < lines; ++i) engine::Log::Info(line);
  engine::Log::CloseFile();
  EXPECT_LE(std::filesystem::file_size(path), engine::Log::kMaxFileBytes);
  EXPECT_LE(std::filesystem::file_size(engine::AppendFile::RotatedPath(path)), engine::Log::kMaxFileBytes);
  // With 100-byte lines, a file that is set aside only when the next line no longer fits ends less
  // than 100 bytes short of the limit.
  EXPECT_GT(std::filesystem::file_size(engine::AppendFile::RotatedPath(path)), engine::Log::kMaxFileBytes - 100);
  // Three files' worth of lines needs at least two rotations, so the second one must have replaced
  // the first old file.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"log.txt", "log.txt.1"}));

  // A file already full at start is rotated before the first line.
  services_test::WriteBytes(path, std::string(engine::Log::kMaxFileBytes, 'o'));
  ASSERT_TRUE(engine::Log::OpenFile(path));
  engine::Log::Info("fresh");
  engine::Log::CloseFile();
  EXPECT_EQ(services_test::ReadBytes(path), "fresh\n");
  EXPECT_EQ(std::filesystem::file_size(engine::AppendFile::RotatedPath(path)), engine::Log::kMaxFileBytes);
}

TEST_F(LogFile, AnUnwritableLogSaysSoOnce) {
  // Opened in a folder that refuses it, and later failing mid-run (/dev/full).
  services_test::WriteProtect protect(dir.Path());
  if (protect.Ok()) {
    EXPECT_FALSE(engine::Log::OpenFile(dir.File("log.txt")));
    engine::Log::Info("one");
    engine::Log::Info("two");
    // Two lines are logged after the failed open, yet only one complaint may appear, and it must
    // be the first entry and name the path.
    ASSERT_EQ(services_test::LogLinesWith("log:").size(), 1u);
    EXPECT_NE(engine::Log::History()[0].find(dir.File("log.txt")), std::string::npos) << engine::Log::History()[0];
  }
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  engine::Log::ClearHistory();
  // Opening /dev/full succeeds and only writing to it fails, so this reaches the failure that
  // comes after a good open.
  ASSERT_TRUE(engine::Log::OpenFile("/dev/full"));
  engine::Log::Info("one");
  engine::Log::Info("two");
  std::vector<std::string> lines = services_test::LogLinesWith("log: cannot write /dev/full");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("stderr only"), std::string::npos) << lines[0];
}
