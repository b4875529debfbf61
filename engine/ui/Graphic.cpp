/*
 * Hit-tests by taking the screen point into local space, so the object's rotation and scale count;
 * without a RectTransform nothing is hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

bool Graphic::Contains(const glm::vec2& screenPoint) const {
  const RectTransform* rt = Rect();
  if (!rt) return false;
  glm::mat4 toLocal = GetTransform().WorldToLocal();
  // The w of 1 makes the matrix's translation apply.
  glm::vec2 p = glm::vec2(toLocal * glm::vec4(screenPoint, 0.0f, 1.0f));
  glm::vec2 lo = rt->RectMin(), hi = rt->RectMax();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace engine
