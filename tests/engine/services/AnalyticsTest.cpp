#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/services/AnalyticsEvent.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/MemoryAnalytics.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

using engine::AnalyticsEvent;
using Sink = engine::FileAnalytics;
using engine::Log;
using engine::MemoryAnalytics;
using services_test::LogLinesWith;
using services_test::ReadBytes;
using services_test::TempDir;
using services_test::WriteBytes;

namespace {

using Kind = AnalyticsEvent::Kind;

TEST(AnalyticsEvent, JsonLineHasTheExactFieldsAndOrder) {
  struct Case {
    AnalyticsEvent event;
    const char* line;
  };
  const Case cases[] = {
      {{Kind::LevelStarted, 3, false, 0.0f}, R"({"event":"level_started","level":3})"},
      {{Kind::LevelFinished, 3, false, 9.0f}, R"({"event":"level_finished","completed":false,"score":9.0,"level":3})"},
      {{Kind::LevelFinished, 12, true, 12.5f}, R"({"event":"level_finished","completed":true,"score":12.5,"level":12})"},
      // A float score prints as written, not widened to 9.100000381469727.
      {{Kind::LevelFinished, 1, true, 9.1f}, R"({"event":"level_finished","completed":true,"score":9.1,"level":1})"},
      {{Kind::LevelFinished, -1, false, -0.25f}, R"({"event":"level_finished","completed":false,"score":-0.25,"level":-1})"},
      {{Kind::LevelFinished, 2, false, std::numeric_limits<float>::quiet_NaN()},
       R"({"event":"level_finished","completed":false,"score":null,"level":2})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.event.ToJsonLine(), c.line);
}

TEST(MemoryAnalytics, KeepsEventsInOrder) {
  MemoryAnalytics analytics;
  analytics.LevelStarted(4);
  analytics.LevelFinished(true, 30.0f, 4);
  const std::vector<AnalyticsEvent> expected = {{Kind::LevelStarted, 4, false, 0.0f},
                                                {Kind::LevelFinished, 4, true, 30.0f}};
  EXPECT_EQ(analytics.Events(), expected);
}

class FileAnalytics : public services_test::QuietLog {
 protected:
  std::string AnalyticsPath() const { return dir.File(Sink::kFileName); }
  TempDir dir;
};

TEST_F(FileAnalytics, AppendsOneFlushedLinePerEvent) {
  WriteBytes(AnalyticsPath(), "{\"event\":\"level_started\",\"level\":1}\n");  // an earlier run
  Sink analytics(AnalyticsPath());
  ASSERT_TRUE(analytics.IsWriting());
  analytics.LevelStarted(3);
  // Read while the sink is still open: each line is on disk as it happens.
  EXPECT_EQ(ReadBytes(AnalyticsPath()),
            "{\"event\":\"level_started\",\"level\":1}\n"
            "{\"event\":\"level_started\",\"level\":3}\n");
  analytics.LevelFinished(false, 9.0f, 3);
  EXPECT_EQ(ReadBytes(AnalyticsPath()),
            "{\"event\":\"level_started\",\"level\":1}\n"
            "{\"event\":\"level_started\",\"level\":3}\n"
            "{\"event\":\"level_finished\",\"completed\":false,\"score\":9.0,\"level\":3}\n");
  const std::vector<AnalyticsEvent> expected = {{Kind::LevelStarted, 3, false, 0.0f},
                                                {Kind::LevelFinished, 3, false, 9.0f}};
  EXPECT_EQ(analytics.Events(), expected);
  EXPECT_TRUE(Log::History().empty());
}

TEST_F(FileAnalytics, UnopenableFileLogsOnceAndKeepsEventsInMemory) {
  WriteBytes(dir.File("plain"), "a regular file");
  for (const std::string& path : {dir.File("plain/analytics.jsonl"), dir.Path()}) {
    SCOPED_TRACE(path);
    Log::ClearHistory();
    Sink analytics(path);
    analytics.LevelStarted(1);
    analytics.LevelFinished(true, 2.0f, 1);
    EXPECT_FALSE(analytics.IsWriting());
    EXPECT_EQ(analytics.Events().size(), 2u);
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_NE(Log::History()[0].find(path), std::string::npos)
        << Log::History()[0];
  }
}

TEST_F(FileAnalytics, WriteFailureMidRunLogsOnceAndKeepsEventsInMemory) {
  // /dev/full opens fine and fails every flush, like a disk that filled up.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Sink analytics("/dev/full");
  ASSERT_TRUE(analytics.IsWriting());
  analytics.LevelStarted(1);
  analytics.LevelFinished(false, 1.0f, 1);
  analytics.LevelStarted(2);
  EXPECT_FALSE(analytics.IsWriting());
  EXPECT_EQ(analytics.Events().size(), 3u);
  ASSERT_EQ(Log::History().size(), 1u);
  EXPECT_EQ(LogLinesWith("cannot write to /dev/full").size(), 1u) << Log::History()[0];
}

TEST_F(FileAnalytics, RotatesAtItsSizeKeepingOneOldFile) {
  const std::string path = dir.File(Sink::kFileName);
  WriteBytes(path, std::string(Sink::kMaxFileBytes - 10, '\n'));  // nearly full from earlier runs
  {
    Sink analytics(path);
    analytics.LevelStarted(1);
  }
  const AnalyticsEvent started{Kind::LevelStarted, 1, false, 0.0f};
  EXPECT_EQ(ReadBytes(path), started.ToJsonLine() + "\n");
  EXPECT_EQ(std::filesystem::file_size(path + ".1"), Sink::kMaxFileBytes - 10);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{Sink::kFileName, std::string(Sink::kFileName) + ".1"}));
}

}  // namespace
