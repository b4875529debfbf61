#pragma once
// A drop shadow (or, as an outline, four shadows around) drawn under the
// graphic on the same object, in the effect colour at the effect distance.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Shadow : public Behaviour {
 public:
  glm::vec4 effectColor{0, 0, 0, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
  bool outline = false;
};

}  // namespace engine
