/*
 * Advances the shared clock by one frame, treating a negative delta as zero so neither running
 * total goes backwards.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
  if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
  state_.unscaledDeltaTime = unscaledDelta;
  state_.deltaTime = unscaledDelta * state_.timeScale;
  state_.now += state_.deltaTime;
  state_.unscaledNow += unscaledDelta;
  ++state_.frameCount;
}

void Time::Reset() { state_ = State{0.0f, 0.0f, 1.0f, 0.0, 0.0, 0}; }

}  // namespace engine
