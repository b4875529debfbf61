#pragma once
// One slot of the skin page: a cube skin shown as it will look on the
// player's cube in the player's colour, and the button that selects an owned
// skin or buys one for its price.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace game {

class SkinSlotController;
class SlotPreview;

class SkinSlotPiece : public engine::Behaviour, public engine::PointerDownHandler {
 public:
  int index = 0;
  int cost = 0;
  bool isOpened = false;
  bool isInteractable = false;
  bool isSelected = false;
  engine::GameObject* activeIcon = nullptr;
  engine::GameObject* passiveIcon = nullptr;
  engine::Image* selectButtonImage = nullptr;
  engine::Text* selectButtonText = nullptr;
  const engine::Sprite* selectSprite = nullptr;
  const engine::Sprite* selectedSprite = nullptr;
  const engine::Sprite* buyPositiveSprite = nullptr;
  const engine::Sprite* buyNegativeSprite = nullptr;
  // Handed in when the page is built: the grid, and the pictures of the skin.
  SkinSlotController* controller = nullptr;
  SlotPreview* activePreview = nullptr;
  SlotPreview* passivePreview = nullptr;
  SlotPreview* activeTile = nullptr;  // the board tile under the cube
  SlotPreview* passiveTile = nullptr;

  void SetSlotValue();
  void OnPointerDown(const engine::PointerEventData& event) override;
  void ChangeButtonForSelected() { isSelected = true; }
  // Draws the pictures in the player's colour and on the board theme in use.
  void ShowPreview();
};

}  // namespace game
