#pragma once
// A pressable UI element: it clicks when the pointer goes down and comes back
// up inside it while interactable. The target image can show one sprite per
// state (normal, pressed, disabled) or a colour tint.
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public Behaviour, public PointerDownHandler, public PointerUpHandler {
 public:
  Event<> onClick;
  Image* targetGraphic = nullptr;

  // Sprites per state; null keeps the image's own sprite.
  const Sprite* pressedSprite = nullptr;
  const Sprite* disabledSprite = nullptr;
  // Multiplied onto the image colour per state.
  glm::vec4 pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
  glm::vec4 disabledTint{1.0f, 1.0f, 1.0f, 1.0f};
  float pressedScale = 0.95f;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool IsPressed() const { return pressed_; }

  void Awake() override;
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event, bool inside) override;

  // Tint and sprite the renderer should draw for the current state.
  glm::vec4 StateTint() const;
  const Sprite* StateSprite() const;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
