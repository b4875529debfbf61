/*
 * Carries out the calls on a tween handle by looking up its record in the current TweenManager.
 * Resolve compares generations, so a handle whose slot has been given to a newer tween finds
 * nothing and the call has no effect. Some settings go in the slot itself and the rest in its
 * ExtraOf companion. The slot's hasCurve and hasOnUpdate flags mirror that companion and must
 * change together with it.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/tween/TweenManager.h"

namespace engine {

bool Tween::IsActive() const {
  const TweenManager* m = TweenManager::Current();
  return m && m->Resolve(*this);
}

void Tween::Kill(bool complete) {
  TweenManager* m = TweenManager::Current();
  if (!m || !m->Resolve(*this)) return;
  // Holds off reclaiming while the kill runs its callbacks; ReclaimIfIdle then frees the record
  // unless an outer update or kill is still under way.
  ++m->busy_;
  m->KillTween(index_, complete);
  --m->busy_;
  m->ReclaimIfIdle();
}

ObjectId Tween::Target() const {
  const TweenManager* m = TweenManager::Current();
  const auto* s = m ? m->Resolve(*this) : nullptr;
  return s ? s->target : ObjectId{};
}

Tween& Tween::SetEase(Ease ease) {
  TweenManager* m = TweenManager::Current();
  if (auto* s = m ? m->Resolve(*this) : nullptr) {
    s->ease = ease;
    // The last SetEase wins; an earlier curve stays stored but Write no longer reads it.
    s->hasCurve = false;
    TweenManager::RefreshFastPath(*s);
  }
  return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
  TweenManager* m = TweenManager::Current();
  if (auto* s = m ? m->Resolve(*this) : nullptr) {
    m->tweens_.ExtraOf(index_).curve = curve;
    // An empty curve is not used; the tween falls back to its stored ease.
    s->hasCurve = !curve.Empty();
    TweenManager::RefreshFastPath(*s);
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  TweenManager* m = TweenManager::Current();
  if (auto* s = m ? m->Resolve(*this) : nullptr) {
    // Zero cycles would be a tween that never plays; it plays once instead.
    m->tweens_.ExtraOf(index_).loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    // No fast path refresh is needed: that branch handles the loop type itself and leaves the end
    // of each cycle to Advance, which reads the count.
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenManager* m = TweenManager::Current();
  if (auto* s = m ? m->Resolve(*this) : nullptr)
    if (!s->started) m->tweens_.ExtraOf(index_).delayLeft = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  TweenManager* m = TweenManager::Current();
  if (auto* s = m ? m->Resolve(*this) : nullptr) s->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  TweenManager* m = TweenManager::Current();
  if (auto* s = m ? m->Resolve(*this) : nullptr) {
    s->snapping = snapping;
    TweenManager::RefreshFastPath(*s);
  }
  return *this;
}

Tween& Tween::SetTarget(ObjectId target) {
  TweenManager* m = TweenManager::Current();
  if (auto* s = m ? m->Resolve(*this) : nullptr) {
    s->target = target;
    TweenManager::RefreshFastPath(*s);
  }
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
  TweenManager* m = TweenManager::Current();
  if (auto* s = m ? m->Resolve(*this) : nullptr) {
    TweenCallback& onUpdate = m->tweens_.ExtraOf(index_).onUpdate;
    onUpdate = std::move(callback);
    s->hasOnUpdate = static_cast<bool>(onUpdate);
    TweenManager::RefreshFastPath(*s);
  }
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  TweenManager* m = TweenManager::Current();
  if (m && m->Resolve(*this)) m->tweens_.ExtraOf(index_).onComplete = std::move(callback);
  return *this;
}

}  // namespace engine
