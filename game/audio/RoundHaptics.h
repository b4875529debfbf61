#pragma once
// The buzzes a player feels during a level, through the vibration switch: a
// light tick when a cube lands on its tile, a double pulse when a drop is
// refused, a short pattern on a win. The flood's captures buzz nothing: they
// come many to a ring.
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class RoundHaptics : public engine::Behaviour {
 public:
  static constexpr int64_t kPlacedMilliseconds = 20;
  // Wait, buzz, wait, buzz...: Android's pattern order.
  static constexpr std::array<int64_t, 4> kRefusedPattern{0, 35, 70, 35};
  static constexpr std::array<int64_t, 6> kVictoryPattern{0, 60, 90, 60, 90, 160};

  void Start() override;
};

}  // namespace game
