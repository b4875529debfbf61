/*
 * Draws one skin slot from its own copy of the record's fields and passes a press on to the
 * controller. SetSlotValue chooses icons, button sprite and caption, then ends in ShowPreview for
 * the cube and its tile. The controller fills the fields and calls SetSlotValue again after
 * changing them, so nothing is stored or paid here.
 */
#include "game/shop/SkinSlotPiece.h"

#include "game/core/LevelManager.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinSlotController.h"
#include "game/shop/SlotPreview.h"

namespace game {

void SkinSlotPiece::SetSlotValue() {
  if (isOpened) {
    isInteractable = true;
    if (activeIcon) activeIcon->SetActive(true);
    if (passiveIcon) passiveIcon->SetActive(false);
    if (selectButtonImage) selectButtonImage->sprite = isSelected ? selectedSprite : selectSprite;
    if (selectButtonText) selectButtonText->SetText(isSelected ? "SELECTED" : "SELECT");
  } else {
    if (activeIcon) activeIcon->SetActive(false);
    if (passiveIcon) passiveIcon->SetActive(true);
    // Worked out at each draw, replacing the value copied from the record: at a cost of 1500, a
    // balance of 1500 can buy and 1499 cannot.
    isInteractable = ShopPanel::Balance() >= cost;
    if (selectButtonImage) selectButtonImage->sprite = isInteractable ? buyPositiveSprite : buyNegativeSprite;
    if (selectButtonText) selectButtonText->SetText("<sprite=0>" + std::to_string(cost));
  }
  ShowPreview();
}

void SkinSlotPiece::ShowPreview() {
  const LevelManager* lm = LevelManager::instance.Get();
  if (!lm || !lm->levelAsset) return;
  const LevelAssetCreate& asset = *lm->levelAsset;
  CubeLook look = CubeLook::For(BlockType::Player, lm->offsetIndexX, index, asset.beveledBoxMats);
  engine::TexturePtr atlas = asset.beveledBoxMat ? asset.beveledBoxMat->mainTexture : nullptr;
  for (SlotPreview* preview : {activePreview, passivePreview})
    if (preview) preview->ShowCube(atlas, look);
  // On a tile of the theme in use, as on the board.
  int theme = controller && controller->shop ? controller->shop->SelectedThemeIndex() : 0;
  if (theme >= 0 && theme < static_cast<int>(asset.themeTexture.size()))
    for (SlotPreview* tile : {activeTile, passiveTile})
      if (tile) tile->ShowTexture(asset.themeTexture[static_cast<size_t>(theme)]);
}

void SkinSlotPiece::OnPointerDown(const engine::PointerEventData&) {
  if (controller) controller->Press(*this);
}

}  // namespace game
