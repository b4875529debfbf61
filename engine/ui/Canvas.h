#pragma once
// The root of a UI tree. A screen-space canvas covers the screen and is laid
// out in canvas units that its scaler maps to pixels; a world-space canvas is
// an ordinary object in the 3D scene (labels on pieces, floating counters).
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 0;
  // A world-space canvas drawn over the 3D scene instead of inside it (a
  // pointer that must never sink into the scene), under the screen UI.
  bool overlay = false;

  bool IsScreenSpace() const { return renderMode == RenderMode::ScreenSpace; }
  // Canvas units to pixels (screen space); 1 for world space.
  float ScaleFactor() const { return scaleFactor_; }

  // Fits a screen-space canvas to the screen: size in canvas units, placed so
  // that world coordinates of its children are pixels.
  void FitToScreen(const glm::vec2& screenPixels);

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
