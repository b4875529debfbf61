#pragma once
// One slot of the theme page: a board theme, locked (the unknown icon) or
// unlocked (its picture), with an outline that glows orange while a random
// unlock hops over it and blue while its theme is in use.
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Shadow.h"

namespace game {

class ThemeSlotController;

class ThemeSlotPiece : public engine::Behaviour, public engine::PointerDownHandler {
 public:
  static constexpr float kBorder = 15.0f;
  static constexpr float kHopGrowSeconds = 0.2f;
  static constexpr float kSelectSeconds = 0.6f;
  static constexpr glm::vec4 kHighlightColour{0.99607843f, 0.6039216f, 0.019607844f, 1.0f};
  static constexpr glm::vec4 kSelectionColour{0.33333334f, 0.72156864f, 0.9647059f, 1.0f};
  static constexpr glm::vec4 kCleared{0, 0, 0, 0};

  int index = 0;
  bool isOpened = false;
  bool isInteractable = false;
  bool isSelected = false;
  engine::GameObject* unknownIcon = nullptr;
  engine::GameObject* slotIcon = nullptr;
  // Handed in when the page is built.
  engine::Shadow* outline = nullptr;
  ThemeSlotController* controller = nullptr;

  void SetSlotValue();
  void OnPointerDown(const engine::PointerEventData& event) override;
  void AddOutlineForSelected();
  void DiscardOutlineForUnselected();
  void ChangeSlotPieceToIsOpened();

  // The outline's border (both coordinates of its distance) and colour.
  float Border() const { return outline ? outline->effectDistance.x : 0.0f; }
  void SetOutline(const glm::vec4& colour, float border);
  // Half a hop of a travel: the orange outline to `to` over 0.2 s; `onDone`
  // runs when it gets there.
  engine::Tween Highlight(float to, engine::TweenCallback onDone);

 private:
  engine::Tween Outline(float to, float seconds, const glm::vec4& colour);
  engine::Tween selectedTween;
};

}  // namespace game
