#pragma once
// One analytics record as the game reported it, and its JSON line form; a
// plain value the sinks keep in their in-memory history.
#include <string>

namespace engine {

struct AnalyticsEvent {
  enum class Kind { LevelStarted, LevelFinished };

  Kind kind = Kind::LevelStarted;
  int level = 0;
  bool completed = false;  // LevelFinished only
  float score = 0.0f;      // LevelFinished only

  // {"event":"level_started","level":3} or
  // {"event":"level_finished","completed":false,"score":9.0,"level":3};
  // a score that is not finite is written as null.
  std::string ToJsonLine() const;

  friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

}  // namespace engine
