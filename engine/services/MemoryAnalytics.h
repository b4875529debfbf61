#pragma once
// An analytics sink that only keeps the events in memory, in order, for tests.
#include <vector>

#include "engine/services/Analytics.h"

namespace engine {

class MemoryAnalytics final : public Analytics {
 public:
  void Record(const AnalyticsEvent& event) override { events_.push_back(event); }

  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
