/*
 * Pointer events set a pressed flag that the tint and sprite queries read; a click needs press and
 * inside release, with the button interactable throughout.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Dropping the press here means re-enabling before the release cannot produce a click.
  if (!interactable) pressed_ = false;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (interactable_) pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData&, bool inside) {
  bool click = pressed_ && inside && interactable_;
  // Cleared before raising, so onClick handlers already see the button as released.
  pressed_ = false;
  if (click) onClick.Raise();
}

glm::vec4 Button::StateTint() const {
  if (!interactable_) return disabledTint;
  return pressed_ ? pressedTint : glm::vec4(1.0f);
}

const Sprite* Button::StateSprite() const {
  const Sprite* base = targetGraphic ? targetGraphic->sprite : nullptr;
  if (!interactable_ && disabledSprite) return disabledSprite;
  if (pressed_ && pressedSprite) return pressedSprite;
  return base;
}

}  // namespace engine
