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

AnalyticsEvent Started(int level) { return {"started", {{"level", level}}}; }
// The fields are listed in the order the JSON cases expect, so reordering them here breaks the
// expected lines.
AnalyticsEvent Finished(bool completed, float score, int level) {
  return {"finished", {{"completed", completed}, {"score", score}, {"level", level}}};
}

TEST(AnalyticsEvent, JsonLineHasTheExactFieldsAndOrder) {
  struct Case {
    AnalyticsEvent event;
    const char* line;
  };
  // JSON has no number for NaN or infinity, so the cases below expect null in their place.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {{"opened", {}}, R"({"event":"opened"})"},
      {Started(3), R"({"event":"started","level":3})"},
      {Finished(false, 9.0f, 3), R"({"event":"finished","completed":false,"score":9.0,"level":3})"},
      {Finished(true, 12.5f, 12), R"({"event":"finished","completed":true,"score":12.5,"level":12})"},
      // A float prints as written, not widened to 9.100000381469727.
      {Finished(true, 9.1f, 1), R"({"event":"finished","completed":true,"score":9.1,"level":1})"},
      {Finished(false, -0.25f, -1), R"({"event":"finished","completed":false,"score":-0.25,"level":-1})"},
      {Finished(false, nan, 2), R"({"event":"finished","completed":false,"score":null,"level":2})"},
      {{"far", {{"x", -inf}, {"y", inf}}}, R"({"event":"far","x":null,"y":null})"},
      // Fields keep the order given, not the alphabet's.
      {{"ordered", {{"zeta", 1}, {"alpha", 2}}}, R"({"event":"ordered","zeta":1,"alpha":2})"},
      {{"named", {{"who", std::string("a \"b\"")}}}, R"({"event":"named","who":"a \"b\""})"},
      // A byte that is not UTF-8 is replaced, never thrown on.
      {{"bad\xff", {{"who", std::string("\xfe")}}}, "{\"event\":\"bad\xef\xbf\xbd\",\"who\":\"\xef\xbf\xbd\"}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.event.ToJsonLine(), c.line);
}

TEST(MemoryAnalytics, KeepsEventsInOrder) {
  MemoryAnalytics analytics;
  analytics.Record(Started(4));
  analytics.Record(Finished(true, 30.0f, 4));
  // Compares whole events, so a lost field or a swapped pair fails as well as a wrong count.
  const std::vector<AnalyticsEvent> expected = {Started(4), Finished(true, 30.0f, 4)};
  EXPECT_EQ(analytics.Events(), expected);
}

// The fixture shares its name with the engine's class, which is why the engine's one goes by the
// alias Sink here.
class FileAnalytics : public services_test::QuietLog {
 protected:
  std::string AnalyticsPath() const { return dir.File(Sink::kFileName); }
  TempDir dir;
};

TEST_F(FileAnalytics, AppendsOneFlushedLinePerEvent) {
  // Opening the sink must add to this line, not truncate it.
  WriteBytes(AnalyticsPath(), "{\"event\":\"started\",\"level\":1}\n");  // an earlier run
  Sink analytics(AnalyticsPath());
  ASSERT_TRUE(analytics.IsWriting());
  analytics.Record(Started(3));
  // Read while the sink is still open: each line is on disk as it happens.
  EXPECT_EQ(ReadBytes(AnalyticsPath()),
            "{\"event\":\"started\",\"level\":1}\n"
            "{\"event\":\"started\",\"level\":3}\n");
  analytics.Record(Finished(false, 9.0f, 3));
  EXPECT_EQ(ReadBytes(AnalyticsPath()),
            "{\"event\":\"started\",\"level\":1}\n"
            "{\"event\":\"started\",\"level\":3}\n"
            "{\"event\":\"finished\",\"completed\":false,\"score\":9.0,\"level\":3}\n");
  // Memory holds only what this sink recorded; the line already in the file is not loaded back.
  const std::vector<AnalyticsEvent> expected = {Started(3), Finished(false, 9.0f, 3)};
  EXPECT_EQ(analytics.Events(), expected);
  EXPECT_TRUE(Log::History().empty());
}

TEST_F(FileAnalytics, UnopenableFileLogsOnceAndKeepsEventsInMemory) {
  WriteBytes(dir.File("plain"), "a regular file");
  for (const std::string& path : {dir.File("plain/analytics.jsonl"), dir.Path()}) {
    SCOPED_TRACE(path);
    Log::ClearHistory();
    Sink analytics(path);
    analytics.Record(Started(1));
    analytics.Record(Finished(true, 2.0f, 1));
    EXPECT_FALSE(analytics.IsWriting());
    EXPECT_EQ(analytics.Events().size(), 2u);
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_NE(Log::History()[0].find(path), std::string::npos) << Log::History()[0];
  }
}

TEST_F(FileAnalytics, WriteFailureMidRunLogsOnceAndKeepsEventsInMemory) {
  // /dev/full opens fine and fails every flush, like a disk that filled up.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Sink analytics("/dev/full");
  // Opening succeeds, so the sink can only learn of the trouble from its first Record.
  ASSERT_TRUE(analytics.IsWriting());
  analytics.Record(Started(1));
  analytics.Record(Finished(false, 1.0f, 1));
  // Three events are recorded but one log line is expected, so the sink must give up on the file
  // after the first failure and go on in memory.
  analytics.Record(Started(2));
  EXPECT_FALSE(analytics.IsWriting());
  EXPECT_EQ(analytics.Events().size(), 3u);
  ASSERT_EQ(Log::History().size(), 1u);
  EXPECT_EQ(LogLinesWith("cannot write to /dev/full").size(), 1u) << Log::History()[0];
}

TEST_F(FileAnalytics, RotatesAtItsSizeKeepingOneOldFile) {
  const std::string path = dir.File(Sink::kFileName);
  // Ten bytes of room are left, while the event's line takes 30 with its newline, so recording it
  // would pass the limit and must rotate first.
  WriteBytes(path, std::string(Sink::kMaxFileBytes - 10, '\n'));  // nearly full from earlier runs
  {
    // The inner scope closes the sink before the files are examined.
    Sink analytics(path);
    analytics.Record(Started(1));
  }
  // The new file holds just the new line; the old content moved whole to the name ending in .1.
  EXPECT_EQ(ReadBytes(path), Started(1).ToJsonLine() + "\n");
  EXPECT_EQ(std::filesystem::file_size(path + ".1"), Sink::kMaxFileBytes - 10);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{Sink::kFileName, std::string(Sink::kFileName) + ".1"}));
}

}  // namespace
