#pragma once
// An analytics sink that only keeps the events in memory, in order, for tests.
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsEvent.h"

namespace engine {

class MemoryAnalytics final : public Analytics {
 public:
  void LevelStarted(int level) override;
  void LevelFinished(bool completed, float score, int level) override;

  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
