#pragma once
// Lays out the shop screen (its two tabs, the theme page with its nine slots
// and unlock button, the skin page with the colour wheel and eight slots) and
// hands every part to the shop behaviour that drives it.
namespace engine {
class Transform;
}

namespace game {

class ShopPanel;

class ShopScreen {
 public:
  static ShopPanel& Build(engine::Transform& root);
};

}  // namespace game
