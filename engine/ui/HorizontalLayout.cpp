/*
 * Sums the widths of the active children that have a RectTransform, writes the total plus padding
 * into its own width, then places them left to right around its centre.
 */
#include "engine/ui/HorizontalLayout.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayout::Arrange() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> items;
  float width = 0.0f;
  for (Transform* child : GetTransform().Children()) {
    if (!child->Owner().ActiveSelf()) continue;
    if (auto* rt = child->Owner().GetComponent<RectTransform>()) {
      items.push_back(rt);
      width += rt->Size().x;
    }
  }
  if (!items.empty()) width += spacing * static_cast<float>(items.size() - 1);
  glm::vec2 size = self->SizeDelta();
  float fitted = items.empty() ? 0.0f : width + padding * 2;
  if (size.x != fitted) self->SetSizeDelta({fitted, size.y});
  float x = -width * 0.5f;
  for (RectTransform* rt : items) {
    float w = rt->Size().x;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Adding w times the pivot turns a left edge into a pivot position: two items 100 wide with
    // spacing 16 start at x = -108, and centred pivots land at -58 and 58.
    rt->SetAnchoredPosition({x + w * rt->Pivot().x, rt->AnchoredPosition().y});
    x += w + spacing;
  }
}

}  // namespace engine
