#pragma once
// The game scene's screen-space interface: input panel, top bar, coin counter,
// upgrades, side panel, play hint, score board, result screens and the shop
// shell, laid out on a portrait reference screen. The child positions the
// behaviours rely on are noted where each is built.
namespace engine {
class RectTransform;
}

namespace game {

class GameHud {
 public:
  static void Build(engine::RectTransform& canvas);
};

}  // namespace game
