#pragma once
// The game scene's screen-space interface: input panel, top bar, coin counter,
// upgrades, side panel, play hint, score board, result screens and the shop
// (laid out by ShopScreen), laid out on a portrait reference screen. Every behaviour is handed
// the parts it drives as they are built.
namespace engine {
class RectTransform;
}

namespace game {

class ShopPanel;

class GameHud {
 public:
  // Returns the shop, whose announcements the level manager is handed.
  static ShopPanel& Build(engine::RectTransform& canvas);
};

}  // namespace game
