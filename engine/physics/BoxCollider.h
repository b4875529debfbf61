#pragma once
// An axis-aligned box in its object's local space that ray casts and pointer
// picking can hit. Its layer is the object's layer.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class BoxCollider : public Behaviour {
 public:
  BoxCollider() = default;
  BoxCollider(const glm::vec3& center, const glm::vec3& size) : center(center), size(size) {}

  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

}  // namespace engine
