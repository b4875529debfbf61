/*
 * Measures the active children along one axis, writes their total plus padding to its own size
 * delta on that axis, then places them one after another from the starting edge. The other axis
 * keeps its size delta and anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Arrange() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const int a = axis == Axis::Horizontal ? 0 : 1;
  std::vector<RectTransform*> items;
  float length = 0.0f;
  for (Transform* child : GetTransform().Children()) {
    if (!child->Owner().ActiveSelf()) continue;
    if (auto* rt = child->Owner().GetComponent<RectTransform>()) {
      items.push_back(rt);
      length += rt->Size()[a];
    }
  }
  if (!items.empty()) length += spacing * static_cast<float>(items.size() - 1);
  glm::vec2 size = self->SizeDelta();
  float fitted = items.empty() ? 0.0f : length + padding * 2;
  if (size[a] != fitted) {
    size[a] = fitted;
    self->SetSizeDelta(size);
  }
  // Rows run left to right from the middle; columns run down from the top.
  float at = a == 0 ? -length * 0.5f : length * 0.5f;
  for (RectTransform* rt : items) {
    float extent = rt->Size()[a];
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    glm::vec2 p = rt->AnchoredPosition();
    if (a == 0) {
      p.x = at + extent * rt->Pivot().x;
      at += extent + spacing;
    } else {
      // Here `at` is the row's top edge, and 1 - pivot.y is the share of the row above its pivot.
      // Two rows 50 high with spacing 10 start at 55 and land at 30 and -30.
      p.y = at - extent * (1.0f - rt->Pivot().y);
      at -= extent + spacing;
    }
    rt->SetAnchoredPosition(p);
  }
}

}  // namespace engine
