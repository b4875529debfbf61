#pragma once
// Where the game reports play events; the game owns one sink and passes it by
// reference to the code that reports. The sink knows no event of its own.
#include "engine/services/AnalyticsEvent.h"

namespace engine {

class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace engine
