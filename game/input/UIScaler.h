#pragma once
// Picks the reference resolution of its canvas's scaler from the screen's
// shape, once, when it is created: the portrait layout then fits tall phones,
// short phones and tablets alike. Aspects from 2.2 up keep the authored value.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class UIScaler : public engine::Behaviour {
 public:
  void Awake() override { ScreenResolutionArranger(); }
  void ScreenResolutionArranger();

  // The row of the aspect table for a screen; none keeps the authored value
  // (aspects from 2.2 up, and a screen without width).
  static std::optional<glm::vec2> ReferenceFor(int screenWidth, int screenHeight);
};

}  // namespace game
