#pragma once
// The theme page's grid: nine theme slots matched with the theme inventory,
// the list of those still locked, and the unlock button that buys a random
// locked theme. The outcome of an unlock is drawn and stored at the press;
// the travel that follows only shows it.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shop/ThemeTravel.h"

namespace game {

class ShopPanel;
class ThemeSlotPiece;

class ThemeSlotController : public engine::Behaviour {
 public:
  static constexpr int kUnlockCost = 1000;

  std::vector<ThemeSlotPiece*> themeSlotList;
  std::vector<ThemeSlotPiece*> closethemeSlotList;
  ThemeSlotPiece* selectedSlotPiece = nullptr;
  engine::Button* unlockRandomButton = nullptr;
  const engine::Sprite* activeSprite = nullptr;
  const engine::Sprite* fullSprite = nullptr;
  const engine::Sprite* passiveSprite = nullptr;
  engine::Text* themeUnlockText = nullptr;
  // Handed in when the page is built: the owner of the records and the events.
  ShopPanel* shop = nullptr;

  void Start() override { EnsureStarted(); }
  // Fills the pieces from the inventory once; the shop calls it as the page
  // is shown, so the page's first frame is already drawn from the records.
  void EnsureStarted();

  static int ThemeUnlockCost() { return kUnlockCost; }
  void ThemeUnlockButtonControl();
  void TravelBetweenCloseSlotPiece();
  // A press on a piece (ignored for locked pieces, the one in use, and during a travel).
  void Choose(ThemeSlotPiece& piece);
  // Unlocks `piece` and puts it in use.
  void Open(ThemeSlotPiece& piece);
  // Ends a running travel at once on the theme it was going to open (the
  // page is being hidden, which would stop its routine).
  void FinishTravelNow();

  bool Travelling() const { return travelling_; }
  const std::vector<ThemeTravel::Hop>& Hops() const { return hops_; }

 private:
  engine::Routine TravelDelayForThemeSlot(int number, int previos);
  void EndTravel();
  bool started_ = false;
  bool travelling_ = false;
  std::vector<ThemeTravel::Hop> hops_;
  std::vector<ThemeSlotPiece*> hopPieces_;  // the piece of each hop, fixed at the press
  int hop_ = 0;
  unsigned travel_ = 0;  // which travel a pending tween belongs to
};

}  // namespace game
