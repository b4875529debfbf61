#pragma once
// The skin page's grid: eight skin slots matched with the skin inventory.
// A press selects an owned skin or buys one; the grid redraws whenever the
// page opens, the coins change or the colour does.
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class ShopPanel;
class SkinSlotPiece;

class SkinSlotController : public engine::Behaviour {
 public:
  std::vector<SkinSlotPiece*> skinSlotList;
  SkinSlotPiece* selectedSlotPiece = nullptr;
  // Handed in when the page is built: the owner of the records and the events.
  ShopPanel* shop = nullptr;

  void Start() override { EnsureStarted(); }
  // Fills the pieces from the inventory once; the shop calls it as the page
  // is shown, so the page's first frame is already drawn from the records.
  void EnsureStarted();
  // Every piece again, for the balance and the colour as they are now.
  void Redraw();
  void Press(SkinSlotPiece& piece);

 private:
  bool started_ = false;
};

}  // namespace game
