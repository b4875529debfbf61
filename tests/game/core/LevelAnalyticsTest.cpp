#include "game/core/LevelAnalytics.h"

#include <gtest/gtest.h>

#include <limits>

using game::LevelAnalytics;

// The lines the analytics backend reads, byte for byte.
TEST(LevelAnalytics, EventsWriteTheBackendsLines) {
  struct Case {
    engine::AnalyticsEvent event;
    const char* line;
  };
  const Case cases[] = {
      {LevelAnalytics::Started(3), R"({"event":"level_started","level":3})"},
      {LevelAnalytics::Finished(false, 9.0f, 3),
       R"({"event":"level_finished","completed":false,"score":9.0,"level":3})"},
      {LevelAnalytics::Finished(true, 12.5f, 12),
       R"({"event":"level_finished","completed":true,"score":12.5,"level":12})"},
      {LevelAnalytics::Finished(true, 9.1f, 1), R"({"event":"level_finished","completed":true,"score":9.1,"level":1})"},
      {LevelAnalytics::Finished(false, std::numeric_limits<float>::quiet_NaN(), 2),
       R"({"event":"level_finished","completed":false,"score":null,"level":2})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.event.ToJsonLine(), c.line);
}
