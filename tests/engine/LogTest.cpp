#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, HistoryKeepsLevelPrefixes) {
  engine::Log::SetQuiet(true);
  engine::Log::ClearHistory();
  engine::Log::Info("plain");
  engine::Log::Warning("careful");
  ASSERT_EQ(engine::Log::History().size(), 2u);
  EXPECT_EQ(engine::Log::History()[0], "plain");
  EXPECT_EQ(engine::Log::History()[1], "warning: careful");
  EXPECT_TRUE(engine::Log::Contains("care"));
}
