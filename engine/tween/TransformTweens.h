#pragma once
// Ready-made tweens of a Transform on the current TweenManager: move, scale,
// rotate and jump. Each is bound to the transform's object, so it ends without
// completing when the object is destroyed. They return an inert Tween (and log)
// when no manager exists.
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;

// World position.
Tween Move(Transform& transform, const glm::vec3& end, float duration);
Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
// World y only; x and z are left to whoever else moves the object.
Tween MoveY(Transform& transform, float endY, float duration);
Tween LocalMoveY(Transform& transform, float endY, float duration);
// Local scale.
Tween Scale(Transform& transform, const glm::vec3& end, float duration);
Tween Scale(Transform& transform, float uniformEnd, float duration);
// Euler angles in degrees (world, then local).
Tween Rotate(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
// Eases to `end` while y also makes `numJumps` hops of `jumpPower` height.
Tween Jump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration);
Tween LocalJump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration);

}  // namespace engine
