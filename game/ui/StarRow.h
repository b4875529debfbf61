#pragma once
// A row of three stars, won ones lit and the others dim: on a map button, and
// on the victory card, where the won ones pop in one after another.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

class StarRow : public engine::Behaviour {
 public:
  static constexpr float kPopSeconds = 0.22f;
  static constexpr float kSettleSeconds = 0.16f;
  static constexpr float kPopScale = 1.35f;
  static constexpr float kStaggerSeconds = 0.28f;
  static constexpr glm::vec4 kLit{1, 1, 1, 1};
  static constexpr glm::vec4 kDim{0.16f, 0.2f, 0.36f, 0.28f};

  std::array<engine::Image*, 3> stars{};  // handed in, left to right

  // At once, no animation.
  void Show(int lit);
  // The dim row at once, then each won star grows in, `delay` seconds on, with a pop.
  void PopIn(int lit, float delay);
  int Lit() const { return lit_; }

 private:
  int lit_ = 0;
};

}  // namespace game
