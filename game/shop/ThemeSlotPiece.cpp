#include "game/shop/ThemeSlotPiece.h"

#include "engine/app/Runtime.h"
#include "game/shop/ThemeSlotController.h"

namespace game {

void ThemeSlotPiece::SetOutline(const glm::vec4& colour, float border) {
  if (!outline) return;
  outline->effectColor = colour;
  outline->effectDistance = {border, border};
}

engine::Tween ThemeSlotPiece::Outline(float to, float seconds, const glm::vec4& colour) {
  ThemeSlotPiece* self = this;
  glm::vec4 c = colour;
  return engine::Tweens()
      .To([self] { return self->Border(); }, [self, c](float b) { self->SetOutline(c, b); }, to, seconds)
      .SetTarget(Owner().Id());
}

engine::Tween ThemeSlotPiece::Highlight(float to, engine::TweenCallback onDone) {
  engine::Tween t = Outline(to, kHopGrowSeconds, kHighlightColour);
  if (onDone) t.OnComplete(std::move(onDone));
  return t;
}

void ThemeSlotPiece::SetSlotValue() {
  // Only the colour is cleared here; the width stays, so AddOutlineForSelected below continues
  // from it.
  SetOutline(kCleared, Border());
  if (!isOpened) {
    isInteractable = false;
    if (unknownIcon) unknownIcon->SetActive(true);
    if (slotIcon) slotIcon->SetActive(false);
    return;
  }
  isInteractable = true;
  if (unknownIcon) unknownIcon->SetActive(false);
  if (slotIcon) slotIcon->SetActive(true);
  if (isSelected) AddOutlineForSelected();
}

void ThemeSlotPiece::OnPointerDown(const engine::PointerEventData&) {
  if (controller) controller->Choose(*this);
}

void ThemeSlotPiece::AddOutlineForSelected() {
  // A fade still running stops where it is, without turning the outline off.
  selectedTween.Kill(false);
  selectedTween = Outline(kBorder, kSelectSeconds, kSelectionColour);
}

void ThemeSlotPiece::DiscardOutlineForUnselected() {
  selectedTween.Kill(false);
  ThemeSlotPiece* self = this;
  selectedTween =
      Outline(0.0f, kSelectSeconds, kSelectionColour).OnComplete([self] { self->SetOutline(kCleared, 0.0f); });
}

void ThemeSlotPiece::ChangeSlotPieceToIsOpened() {
  if (controller) controller->Open(*this);
}

}  // namespace game
