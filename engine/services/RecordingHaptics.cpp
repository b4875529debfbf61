/*
 * Each call becomes one Call with just the fields its kind needs; a timed buzz relies on
 * Kind::Vibrate being the default.
 */
#include "engine/services/RecordingHaptics.h"

namespace engine {

void RecordingHaptics::Vibrate(int64_t milliseconds) {
  Call c;
  c.milliseconds = milliseconds;
  calls_.push_back(std::move(c));
}

void RecordingHaptics::Vibrate(std::span<const int64_t> pattern, int repeat) {
  Call c;
  c.kind = Call::Kind::Pattern;
  // Copied because the span only borrows the caller's numbers.
  c.pattern.assign(pattern.begin(), pattern.end());
  c.repeat = repeat;
  calls_.push_back(std::move(c));
}

void RecordingHaptics::Cancel() {
  Call c;
  c.kind = Call::Kind::Cancel;
  calls_.push_back(std::move(c));
}

}  // namespace engine
