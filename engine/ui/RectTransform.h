#pragma once
// The layout rectangle of a UI object inside its parent's rectangle: anchors,
// pivot, anchored position and size delta, like common UI toolkits. It drives
// the object's Transform local position; edits made straight to the Transform
// are read back as a new anchored position.
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform : public Behaviour {
 public:
  // Position of the pivot relative to the anchors' reference point.
  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(const glm::vec2& p);
  glm::vec3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(const glm::vec3& p);

  const glm::vec2& AnchorMin() const { return anchorMin_; }
  const glm::vec2& AnchorMax() const { return anchorMax_; }
  void SetAnchors(const glm::vec2& min, const glm::vec2& max);
  const glm::vec2& Pivot() const { return pivot_; }
  void SetPivot(const glm::vec2& pivot);
  const glm::vec2& SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const glm::vec2& size);

  // Size of the rectangle in local units, and its corners relative to the pivot.
  glm::vec2 Size() const;
  glm::vec2 RectMin() const { return -pivot_ * Size(); }
  glm::vec2 RectMax() const { return (glm::vec2(1.0f) - pivot_) * Size(); }

  // Size of the parent's rectangle (a canvas or another RectTransform).
  glm::vec2 ParentSize() const;
  // Runs `change` (which may resize this rectangle) and then puts every
  // descendant back at its anchored position, so anchors follow the new size.
  template <class F>
  void KeepChildrenAnchored(F&& change) {
    std::vector<std::pair<RectTransform*, glm::vec2>> saved;
    CollectDescendants(saved);
    change();
    for (auto& [rt, anchored] : saved) rt->Apply(anchored);
  }

  // Layout helpers: stretch to fill the parent with margins, or anchor at a point.
  void Stretch(const glm::vec2& insetMin = {0, 0}, const glm::vec2& insetMax = {0, 0});
  void Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position = {0, 0},
             const glm::vec2& pivot = {0.5f, 0.5f});

  // Overridden by a canvas, whose size comes from the screen.
  glm::vec2 sizeOverride{-1.0f, -1.0f};

 private:
  void CollectDescendants(std::vector<std::pair<RectTransform*, glm::vec2>>& out);
  glm::vec2 ParentRectMin() const;
  glm::vec2 AnchorReference() const;
  void Apply(const glm::vec2& anchored);

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
