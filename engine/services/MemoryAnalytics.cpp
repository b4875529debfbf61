/*
 * Level events go straight into the list; a start has no result yet, so it carries false and 0.
 */
#include "engine/services/MemoryAnalytics.h"

namespace engine {

void MemoryAnalytics::LevelStarted(int level) {
  events_.push_back({AnalyticsEvent::Kind::LevelStarted, level, false, 0.0f});
}

void MemoryAnalytics::LevelFinished(bool completed, float score, int level) {
  events_.push_back({AnalyticsEvent::Kind::LevelFinished, level, completed, score});
}

}  // namespace engine
