#include "game/shop/ThemeSlotController.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ThemeSlotPiece.h"

namespace game {
namespace {

std::vector<InventoryThemeSlot>& Records(ShopPanel& shop) { return shop.levelAsset->themeInventory.container.itemList; }

// The index is used as a position in the list, and one outside it gives nullptr. The pointer goes
// into the vector itself, so it must not be kept across a change of the list's length.
InventoryThemeSlot* RecordOf(ShopPanel* shop, int index) {
  if (!shop || !shop->levelAsset) return nullptr;
  auto& list = Records(*shop);
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void ThemeSlotController::EnsureStarted() {
  if (started_) return;
  started_ = true;
  closethemeSlotList.clear();
  for (size_t p = 0; p < themeSlotList.size(); ++p) {
    ThemeSlotPiece* piece = themeSlotList[p];
    if (const InventoryThemeSlot* r = RecordOf(shop, static_cast<int>(p))) {
      piece->index = r->index;
      piece->isOpened = r->isOpened;
      piece->isInteractable = r->isInteractable;
      piece->isSelected = r->isSelected;
    }
    if (piece->isSelected) {
      selectedSlotPiece = piece;
      if (shop) shop->PushThemeIndex.Raise(piece->index);
    }
    if (!piece->isOpened) closethemeSlotList.push_back(piece);
    piece->SetSlotValue();
  }
  ThemeUnlockButtonControl();
  // Coins spent elsewhere (a skin) or won change what the button offers.
  if (LevelManager::instance)
    LevelManager::instance->OnTotalCoinChange.Subscribe(*this, [this] { ThemeUnlockButtonControl(); });
}

void ThemeSlotController::ThemeUnlockButtonControl() {
  if (!unlockRandomButton || !started_) return;
  if (travelling_) {
    unlockRandomButton->SetInteractable(false);
    return;
  }
  engine::Image* image = unlockRandomButton->targetGraphic;
  if (closethemeSlotList.empty()) {
    unlockRandomButton->SetInteractable(false);
    if (image) image->sprite = fullSprite;
    if (themeUnlockText) themeUnlockText->SetText("MAX");
    return;
  }
  bool affordable = ShopPanel::Balance() >= ThemeUnlockCost();
  unlockRandomButton->SetInteractable(affordable);
  if (image) image->sprite = affordable ? activeSprite : passiveSprite;
  if (themeUnlockText)
    themeUnlockText->SetText("UNLOCK RANDOM<br><size=50><sprite=0>" + std::to_string(ThemeUnlockCost()));
}

void ThemeSlotController::TravelBetweenCloseSlotPiece() {
  if (travelling_ || closethemeSlotList.empty() || !shop) return;
  // The button may have been drawn before coins went elsewhere.
  int balance = ShopPanel::Balance();
  if (balance < ThemeUnlockCost()) {
    ThemeUnlockButtonControl();
    return;
  }
  if (unlockRandomButton) unlockRandomButton->SetInteractable(false);

  engine::Random& random = engine::Runtime::Get().Rand();
  auto draw = [&random](int n) { return random.Range(0, n); };
  int closedCount = static_cast<int>(closethemeSlotList.size());
  std::vector<ThemeTravel::Hop> hops =
      ThemeTravel::DrawHops(closedCount, ThemeTravel::StepCount(closedCount, draw), draw);
  ThemeSlotPiece* target = closethemeSlotList[static_cast<size_t>(hops.back().closed)];

  // The theme is owned and paid for before the travel shows it; closing the
  // page ends the travel on it at once.
  if (!shop->Buy(GameManager::ShopItem::Theme, target->index, ThemeUnlockCost())) {
    ThemeUnlockButtonControl();
    return;
  }

  for (ThemeSlotPiece* piece : themeSlotList) piece->isInteractable = false;
  hops_ = hops;
  hopPieces_.clear();
  for (const ThemeTravel::Hop& h : hops_) hopPieces_.push_back(closethemeSlotList[static_cast<size_t>(h.closed)]);
  hop_ = 0;
  travelling_ = true;
  ++travel_;
  StartRoutine(TravelDelayForThemeSlot(static_cast<int>(hops_.size()), -5));
}

engine::Routine ThemeSlotController::TravelDelayForThemeSlot(int number, int previos) {
  if (previos >= 0) engine::Log::Info("zar geldi: " + std::to_string(previos));
  // With 4 hops, number 4 gives hop 0 and number 1 gives hop 3, the last.
  hop_ = static_cast<int>(hops_.size()) - number;
  ThemeSlotPiece* visited = hopPieces_[static_cast<size_t>(hop_)];
  int drawn = hops_[static_cast<size_t>(hop_)].drawn;
  visited->Highlight(ThemeSlotPiece::kBorder, {});
  co_await engine::WaitForSeconds{ThemeSlotPiece::kHopGrowSeconds};
  // The callback can run after this routine has ended, so it takes copies of what it needs and no
  // reference to a local.
  ThemeSlotController* self = this;
  unsigned travel = travel_;
  visited->Highlight(0.0f, [self, visited, number, drawn, travel] {
    // A callback left from a travel that has ended must not start another hop or open the slot
    // twice. EndTravel clears the flag and also changes the number, so the test holds even when a
    // new travel is under way.
    if (!self->travelling_ || self->travel_ != travel) return;
    // With 2 left, the outline is cleared and the routine starts again with 1; with 1 left, the
    // slot keeps its outline and is opened.
    if (number - 1 >= 1) {
      visited->SetOutline(ThemeSlotPiece::kCleared, 0.0f);
      self->StartRoutine(self->TravelDelayForThemeSlot(number - 1, drawn));
    } else {
      self->EndTravel();
    }
  });
}

void ThemeSlotController::EndTravel() {
  ThemeSlotPiece* visited = hopPieces_.empty() ? nullptr : hopPieces_.back();
  // Cleared before the button is redrawn below, which would otherwise only be switched off as
  // during a travel.
  travelling_ = false;
  ++travel_;
  if (!visited) return;
  engine::Log::Info("GEri sayım bitti. Açılacak slot: " + visited->Owner().Name());
  visited->ChangeSlotPieceToIsOpened();
  ThemeUnlockButtonControl();
  for (ThemeSlotPiece* piece : themeSlotList)
    if (piece->isOpened) piece->isInteractable = true;
}

// Cuts the highlight short. The theme was stored and paid for when the travel began, so only the
// display is left to catch up: routines and tweens stop, the slots passed on the way lose their
// outline, and EndTravel opens the last.
void ThemeSlotController::FinishTravelNow() {
  if (!travelling_) return;
  StopAllRoutines();
  for (ThemeSlotPiece* piece : hopPieces_) {
    engine::Tweens().KillTweensOf(piece->Owner().Id());
    if (piece != hopPieces_.back()) piece->SetOutline(ThemeSlotPiece::kCleared, 0.0f);
  }
  hop_ = static_cast<int>(hops_.size()) - 1;
  EndTravel();
}

void ThemeSlotController::Choose(ThemeSlotPiece& piece) {
  ThemeSlotPiece* s = selectedSlotPiece;
  if (!piece.isOpened || !piece.isInteractable || &piece == s || travelling_) return;
  if (s) {
    s->DiscardOutlineForUnselected();
    if (auto* r = RecordOf(shop, s->index)) r->isSelected = false;
  }
  selectedSlotPiece = &piece;
  // The old mark is cleared and the new one set before the save, because a file with two records
  // in use, or none, would be rebuilt at the next load.
  if (auto* r = RecordOf(shop, piece.index)) r->isSelected = true;
  piece.AddOutlineForSelected();
  if (shop) {
    shop->SaveInventoryForTheme();
    shop->PushThemeIndex.Raise(piece.index);
  }
}

void ThemeSlotController::Open(ThemeSlotPiece& p) {
  ThemeSlotPiece* s = selectedSlotPiece;
  p.isOpened = p.isInteractable = true;
  if (p.unknownIcon) p.unknownIcon->SetActive(false);
  if (p.slotIcon) p.slotIcon->SetActive(true);
  // If the slot is already the selected one, clearing it here would take away its own outline.
  if (s && s != &p) {
    s->DiscardOutlineForUnselected();
    if (auto* r = RecordOf(shop, s->index)) r->isSelected = false;
  }
  selectedSlotPiece = &p;
  // After a travel these flags are already stored; setting them again changes nothing, and it
  // keeps the record right when a slot is opened without one.
  if (auto* r = RecordOf(shop, p.index)) r->isSelected = r->isInteractable = r->isOpened = true;
  p.AddOutlineForSelected();
  if (shop) {
    shop->SaveInventoryForTheme();
    shop->PushThemeIndex.Raise(p.index);
  }
  // Taken out of the closed slots, so a later draw cannot land on it; once the list is empty, the
  // button shows "MAX".
  std::erase(closethemeSlotList, &p);
}

}  // namespace game
