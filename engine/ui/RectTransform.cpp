/*
 * Converts between anchored positions and the Transform's local position, using the anchors, the
 * pivot and the parent's rectangle. Sizes are computed on each call by walking up the parents
 * until a size override or a missing parent rectangle ends the walk. Only the local position is
 * stored, so a setter that moves the reference point must know the anchored position first, change
 * its fields and then Apply it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
const RectTransform* ParentRect(const Component& c) {
  const Transform* p = c.GetTransform().Parent();
  return p ? p->Owner().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

glm::vec2 RectTransform::ParentSize() const {
  const RectTransform* p = ParentRect(*this);
  return p ? p->Size() : glm::vec2(0.0f);
}

glm::vec2 RectTransform::ParentRectMin() const {
  const RectTransform* p = ParentRect(*this);
  return p ? p->RectMin() : glm::vec2(0.0f);
}

glm::vec2 RectTransform::Size() const {
  // Only x is tested: an override width of 0 or more replaces both axes.
  if (sizeOverride.x >= 0.0f) return sizeOverride;
  // Anchors 0 and 1 in a parent 400 wide with a delta of -20 give 380; equal anchors make the
  // delta the size.
  return (anchorMax_ - anchorMin_) * ParentSize() + sizeDelta_;
}

glm::vec2 RectTransform::AnchorReference() const {
  glm::vec2 ps = ParentSize();
  glm::vec2 lo = ParentRectMin() + anchorMin_ * ps;
  glm::vec2 hi = ParentRectMin() + anchorMax_ * ps;
  return lo + (hi - lo) * pivot_;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  return glm::vec2(GetTransform().LocalPosition()) - AnchorReference();
}

void RectTransform::Apply(const glm::vec2& anchored) {
  glm::vec3 p = GetTransform().LocalPosition();
  glm::vec2 xy = AnchorReference() + anchored;
  GetTransform().SetLocalPosition({xy.x, xy.y, p.z});
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) { Apply(p); }

glm::vec3 RectTransform::AnchoredPosition3D() const {
  glm::vec2 a = AnchoredPosition();
  return {a.x, a.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& p) {
  glm::vec2 xy = AnchorReference() + glm::vec2(p);
  GetTransform().SetLocalPosition({xy.x, xy.y, p.z});
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
  glm::vec2 anchored = AnchoredPosition();
  KeepChildrenAnchored([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
  Apply(anchored);
}

void RectTransform::SetPivot(const glm::vec2& pivot) {
  glm::vec2 anchored = AnchoredPosition();
  pivot_ = pivot;
  Apply(anchored);
}

void RectTransform::SetSizeDelta(const glm::vec2& size) {
  // The reference point depends on the parent's size, not this one's, so only the descendants need
  // placing again.
  KeepChildrenAnchored([&] { sizeDelta_ = size; });
}

void RectTransform::CollectDescendants(std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
  for (Transform* c : GetTransform().Children()) {
    auto* rt = c->Owner().GetComponent<RectTransform>();
    // Rectangles below such a child see a parent size of zero, so a resize here cannot affect
    // them.
    if (!rt) continue;
    out.emplace_back(rt, rt->AnchoredPosition());
    rt->CollectDescendants(out);
  }
}

void RectTransform::Stretch(const glm::vec2& insetMin, const glm::vec2& insetMax) {
  KeepChildrenAnchored([&] {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = -(insetMin + insetMax);
  });
  // Insets of 10 on the left and 30 on the right take 40 off the width and move the centre by -10.
  Apply((insetMin - insetMax) * 0.5f);
}

void RectTransform::Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position,
                          const glm::vec2& pivot) {
  KeepChildrenAnchored([&] {
    anchorMin_ = anchor;
    anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
  });
  Apply(position);
}

}  // namespace engine
