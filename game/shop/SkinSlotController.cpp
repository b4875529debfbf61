#include "game/shop/SkinSlotController.h"

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinSlotPiece.h"

namespace game {
namespace {

InventorySkinSlot* RecordOf(ShopPanel* shop, int index) {
  if (!shop || !shop->levelAsset) return nullptr;
  auto& list = shop->levelAsset->skinInventory.container.itemList;
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void SkinSlotController::EnsureStarted() {
  if (started_) return;
  started_ = true;
  for (size_t p = 0; p < skinSlotList.size(); ++p) {
    SkinSlotPiece* piece = skinSlotList[p];
    if (const InventorySkinSlot* r = RecordOf(shop, static_cast<int>(p))) {
      piece->index = r->index;
      piece->isOpened = r->isOpened;
      piece->isInteractable = r->isInteractable;
      piece->isSelected = r->isSelected;
      piece->cost = r->cost;
    }
    if (piece->isSelected) {
      selectedSlotPiece = piece;
      if (shop) shop->PushSkinIndex.Raise(piece->index);
    }
    piece->SetSlotValue();
  }
  // A skin drawn as affordable must not stay so after coins went elsewhere.
  if (LevelManager::instance) LevelManager::instance->OnTotalCoinChange.Subscribe(*this, [this] { Redraw(); });
  // The cubes stand on a tile of the theme in use.
  if (shop) shop->PushThemeIndex.Subscribe(*this, [this](int) { Redraw(); });
}

void SkinSlotController::Redraw() {
  if (!started_) return;
  for (SkinSlotPiece* piece : skinSlotList) piece->SetSlotValue();
}

void SkinSlotController::Press(SkinSlotPiece& p) {
  SkinSlotPiece* s = selectedSlotPiece;
  if (p.isOpened) {
    if (!p.isInteractable || &p == s) return;
    if (s) {
      if (auto* r = RecordOf(shop, s->index)) r->isSelected = false;
      s->isSelected = false;
      s->SetSlotValue();
    }
    selectedSlotPiece = &p;
    p.isSelected = true;
    if (auto* r = RecordOf(shop, p.index)) r->isSelected = true;
    p.SetSlotValue();
    if (shop) {
      shop->SaveInventoryForSkin();
      shop->PushSkinIndex.Raise(p.index);
    }
    return;
  }
  // The balance is asked again: the piece may have been drawn before coins went elsewhere.
  int balance = ShopPanel::Balance();
  if (!p.isInteractable || balance < p.cost) {
    p.SetSlotValue();
    return;
  }
  if (!shop || !shop->Buy(GameManager::ShopItem::Skin, p.index, p.cost)) {
    p.SetSlotValue();
    return;
  }
  if (s) s->isSelected = false;
  selectedSlotPiece = &p;
  p.isSelected = p.isOpened = true;
  Redraw();
  shop->PushSkinIndex.Raise(p.index);
}

}  // namespace game
