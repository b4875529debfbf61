#pragma once
// What UI elements implement to receive the pointer. The UI raycast finds the
// topmost raycast target under the pointer; the event goes to the nearest
// handler on it or up its parents.
#include <glm/glm.hpp>

namespace engine {

struct PointerEventData {
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  // `inside` tells whether the pointer is still over the element pressed.
  virtual void OnPointerUp(const PointerEventData& event, bool inside) = 0;
};

}  // namespace engine
