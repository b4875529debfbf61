#pragma once
// The game's two play events as the analytics backend reads them: a level
// started, and a level finished with whether it was won and its score.
#include "engine/services/Analytics.h"

namespace game {

class LevelAnalytics {
 public:
  static constexpr const char* kStarted = "level_started";
  static constexpr const char* kFinished = "level_finished";

  // {"event":"level_started","level":3}
  static engine::AnalyticsEvent Started(int level);
  // {"event":"level_finished","completed":false,"score":9.0,"level":3}
  static engine::AnalyticsEvent Finished(bool completed, float score, int level);

  static void ReportStarted(engine::Analytics& sink, int level) { sink.Record(Started(level)); }
  static void ReportFinished(engine::Analytics& sink, bool completed, float score, int level) {
    sink.Record(Finished(completed, score, level));
  }
};

}  // namespace game
