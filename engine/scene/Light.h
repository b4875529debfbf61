#pragma once
// The scene's directional light: it shines along its object's forward axis.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Light : public Behaviour {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.42f, 0.45f, 0.52f};
};

}  // namespace engine
