#pragma once
// Makes its object (normally the camera) trail a target at a fixed offset:
// each frame, after all updates, it covers `smoothSpeed` of the remaining way.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class CameraFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;  // handed in when the scene is built; none stays put
  float smoothSpeed = 0.125f;              // clamped to 0..1: 0 stays put, 1 jumps onto the goal
  glm::vec3 offset{0.0f};

  void LateUpdate() override;
};

}  // namespace game
