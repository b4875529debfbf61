#include "game/input/lookat.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"

namespace game {

// After the camera has moved this frame (the follow step runs in LateUpdate
// too, and earlier: the camera is built first).
void lookat::LateUpdate() {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) return;
  glm::quat r = cam->GetTransform().Rotation();
  glm::vec3 back = r * glm::vec3(0, 0, -1);
  glm::vec3 up = r * glm::vec3(0, 1, 0);
  GetTransform().SetRotation(glm::quatLookAtLH(back, up));
}

void lookat::ArrangeHeight(float _y) {
  glm::vec3 p = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({p.x, _y, p.z});
}

}  // namespace game
