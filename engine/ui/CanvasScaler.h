#pragma once
// Scales a screen-space canvas from a reference resolution to the screen,
// blending between matching the width and matching the height.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;  // 0 = width, 1 = height (log-blended)
  // The canvas is never smaller than this in canvas units: on a screen whose
  // shape the match would leave too short (or too narrow) for the layout, the
  // scale shrinks until it fits. Zero leaves that side free.
  glm::vec2 minimumSize{0.0f, 0.0f};

  float ScaleFactorFor(const glm::vec2& screenPixels) const;
};

}  // namespace engine
