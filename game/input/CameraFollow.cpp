#include "game/input/CameraFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game {

void CameraFollow::LateUpdate() {
  engine::GameObject* goalObject = target.Get();
  if (!goalObject) return;
  // A fraction of the way per frame, not per second: the glide is the same
  // number of frames whatever the frame rate.
  float t = std::clamp(smoothSpeed, 0.0f, 1.0f);
  glm::vec3 p = GetTransform().Position();
  glm::vec3 goal = goalObject->GetTransform().Position() + offset;
  GetTransform().SetPosition(p + (goal - p) * t);
}

}  // namespace game
