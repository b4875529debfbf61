#pragma once
// The base of everything the UI draws: a colour and whether it catches the
// pointer. Needs a RectTransform on the same object.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  // A press on this graphic stays with the UI: the 3D scene's colliders
  // behind it do not get it. Off for a surface that lets presses through,
  // such as a transparent tap-to-start panel over the scene.
  bool blocksScene = true;

  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  RectTransform* Rect() const;
  // True when the screen point lies inside this graphic's rectangle as placed
  // by its world matrix (screen-space canvases are laid out in pixels).
  bool Contains(const glm::vec2& screenPoint) const;
};

}  // namespace engine
