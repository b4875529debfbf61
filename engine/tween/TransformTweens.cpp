#include "engine/tween/TransformTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

TweenManager* Manager() {
  TweenManager* m = TweenManager::Current();
  if (!m) Log::Error("tweens: a transform tween was asked for with no TweenManager running");
  return m;
}

// SetTarget changes the record in the manager, so the returned copy of the handle names the bound
// tween. Giving the tween another target later drops this link to the transform's owner.
Tween Bound(Tween tween, Transform& transform) { return tween.SetTarget(transform.Owner().Id()); }

}  // namespace

Tween Move(Transform& transform, const glm::vec3& end, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  return Bound(m->To([t] { return t->Position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }, end, duration),
               transform);
}

Tween LocalMove(Transform& transform, const glm::vec3& end, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  return Bound(
      m->To([t] { return t->LocalPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); }, end, duration),
      transform);
}

Tween MoveY(Transform& transform, float endY, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  return Bound(m->To([t] { return t->Position().y; },
                     [t](float y) {
                       // Reads the position afresh on each write: if other code has moved x from 3
                       // to 4 meanwhile, 4 is kept and only y is replaced.
                       glm::vec3 p = t->Position();
                       p.y = y;
                       t->SetPosition(p);
                     },
                     endY, duration),
               transform);
}

Tween LocalMoveY(Transform& transform, float endY, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  return Bound(m->To([t] { return t->LocalPosition().y; },
                     [t](float y) {
                       glm::vec3 p = t->LocalPosition();
                       p.y = y;
                       t->SetLocalPosition(p);
                     },
                     endY, duration),
               transform);
}

Tween Scale(Transform& transform, const glm::vec3& end, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  return Bound(m->To([t] { return t->LocalScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); }, end, duration),
               transform);
}

Tween Scale(Transform& transform, float uniformEnd, float duration) {
  // An end of 2 becomes (2, 2, 2), so an unevenly scaled object ends up even.
  return Scale(transform, glm::vec3(uniformEnd), duration);
}

Tween Rotate(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  // With RotateMode::Fast a yaw of 350 heading for 10 turns forward 20 and not back 340, so the
  // last value written is 370.
  return Bound(m->ToAngles([t] { return t->EulerAngles(); }, [t](const glm::vec3& e) { t->SetEulerAngles(e); },
                           endDegrees, duration, mode),
               transform);
}

Tween LocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  return Bound(m->ToAngles([t] { return t->LocalEulerAngles(); },
                           [t](const glm::vec3& e) { t->SetLocalEulerAngles(e); }, endDegrees, duration, mode),
               transform);
}

Tween Jump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  return Bound(m->ToJump([t] { return t->Position(); }, [t](const glm::vec3& p) { t->SetPosition(p); }, end, jumpPower,
                         numJumps, duration),
               transform);
}

Tween LocalJump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  Transform* t = &transform;
  return Bound(m->ToJump([t] { return t->LocalPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); }, end,
                         jumpPower, numJumps, duration),
               transform);
}

}  // namespace engine
