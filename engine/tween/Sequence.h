#pragma once
// A weak handle to a sequence of the current TweenManager: a timeline of
// tweens, intervals and callbacks played as one. The manager owns the sequence
// and the tweens placed in it; a handle to a finished or killed one is inert.
#include <cstdint>

#include "engine/core/ObjectId.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Sequence {
 public:
  Sequence() = default;

  bool IsActive() const;
  // complete: every remaining step finishes in order (tweens jump to their end
  // values, callbacks run), then OnComplete. Otherwise everything just stops.
  void Kill(bool complete = false);

  // Placement, only before the sequence starts playing. A tween placed here is
  // driven by the sequence from then on; it must not have started yet.
  Sequence& Append(Tween tween);                   // after everything so far
  Sequence& Join(Tween tween);                     // alongside the last placed step
  Sequence& Insert(float atSeconds, Tween tween);  // at a fixed time
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float atSeconds, TweenCallback callback);

  Sequence& SetDelay(float seconds);
  Sequence& SetUpdate(bool unscaledTime);
  Sequence& SetTarget(ObjectId target);
  Sequence& OnComplete(TweenCallback callback);

  uint32_t Index() const { return index_; }
  uint32_t Generation() const { return generation_; }
  friend bool operator==(Sequence, Sequence) = default;

 private:
  friend class TweenManager;
  Sequence(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
