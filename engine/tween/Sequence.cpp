/*
 * Turns calls on a sequence handle into work on the current TweenManager. The placement methods
 * each build one SequenceStep and pass it to PlaceStep, which refuses it once playback has begun;
 * the setters resolve the handle and write straight into the record. With no manager, or a handle
 * that no longer resolves, a call changes nothing and still returns the handle, so chains need no
 * checks. Start times are derived later, by LayOut, when playing begins.
 */
#include "engine/tween/Sequence.h"

#include <cmath>

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// NaN and infinity become 0 as well as negatives, because such a time would spread into the start
// times LayOut adds up.
float NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

bool Sequence::IsActive() const {
  const TweenManager* m = TweenManager::Current();
  return m && m->Resolve(*this);
}

void Sequence::Kill(bool complete) {
  TweenManager* m = TweenManager::Current();
  if (!m || !m->Resolve(*this)) return;
  // Completion callbacks run inside KillSequence; the raised count keeps their own kills from
  // reclaiming this record until the outermost call is done.
  ++m->busy_;
  m->KillSequence(index_, complete);
  --m->busy_;
  m->ReclaimIfIdle();
}

Sequence& Sequence::Append(Tween tween) {
  if (TweenManager* m = TweenManager::Current()) {
    TweenManager::SequenceStep step;
    step.kind = TweenManager::StepKind::Tween;
    step.placement = TweenManager::Placement::Append;
    step.tween = tween;
    // An inert tween adds no step, so a following Join lines up with the step before it.
    m->PlaceStep(*this, std::move(step));
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (TweenManager* m = TweenManager::Current()) {
    TweenManager::SequenceStep step;
    step.kind = TweenManager::StepKind::Tween;
    step.placement = TweenManager::Placement::Join;
    step.tween = tween;
    m->PlaceStep(*this, std::move(step));
  }
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (TweenManager* m = TweenManager::Current()) {
    TweenManager::SequenceStep step;
    step.kind = TweenManager::StepKind::Tween;
    step.placement = TweenManager::Placement::Insert;
    step.at = NonNegative(atSeconds);
    step.tween = tween;
    m->PlaceStep(*this, std::move(step));
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenManager* m = TweenManager::Current()) {
    TweenManager::SequenceStep step;
    step.kind = TweenManager::StepKind::Interval;
    step.placement = TweenManager::Placement::Append;
    // For an interval, at holds its length, not a position; LayOut copies it into the step's
    // length.
    step.at = NonNegative(seconds);
    m->PlaceStep(*this, std::move(step));
  }
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (TweenManager* m = TweenManager::Current()) {
    TweenManager::SequenceStep step;
    step.kind = TweenManager::StepKind::Callback;
    step.placement = TweenManager::Placement::Append;
    step.callback = std::move(callback);
    m->PlaceStep(*this, std::move(step));
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
  if (TweenManager* m = TweenManager::Current()) {
    TweenManager::SequenceStep step;
    step.kind = TweenManager::StepKind::Callback;
    step.placement = TweenManager::Placement::Insert;
    step.at = NonNegative(atSeconds);
    step.callback = std::move(callback);
    m->PlaceStep(*this, std::move(step));
  }
  return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
  TweenManager* m = TweenManager::Current();
  // Replaces the delay rather than adding to it, and is ignored once the sequence has started.
  if (auto* q = m ? m->Resolve(*this) : nullptr)
    if (!q->started) q->delayLeft = NonNegative(seconds);
  return *this;
}

Sequence& Sequence::SetUpdate(bool unscaledTime) {
  TweenManager* m = TweenManager::Current();
  // Tweens inside follow this clock too, whatever their own setting, since AdvanceSequence hands
  // them its own time.
  if (auto* q = m ? m->Resolve(*this) : nullptr) q->unscaled = unscaledTime;
  return *this;
}

Sequence& Sequence::SetTarget(ObjectId target) {
  TweenManager* m = TweenManager::Current();
  if (auto* q = m ? m->Resolve(*this) : nullptr) q->target = target;
  return *this;
}

Sequence& Sequence::OnComplete(TweenCallback callback) {
  TweenManager* m = TweenManager::Current();
  if (auto* q = m ? m->Resolve(*this) : nullptr) q->onComplete = std::move(callback);
  return *this;
}

}  // namespace engine
