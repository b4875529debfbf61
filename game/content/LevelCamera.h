#pragma once
// Frames the level for the screen: puts the main camera above and in front of
// the board so the board, the tray and a cube lifted over the far row all fit
// between the top bar and the upgrades. The first framing places the camera; a
// later one (the window resized) moves the goal the camera's follow step
// glides to.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class LevelCamera : public engine::Behaviour {
 public:
  static constexpr float kPitchDegrees = 62.0f;
  static constexpr float kMargin = 0.9f;  // grid steps beside the board
  // Room at the top of the screen for the bar and at the bottom for the
  // upgrades, as fractions of the screen height.
  static constexpr float kTopReserve = 0.16f;
  static constexpr float kBottomReserve = 0.13f;
  // A small board is not blown up past this tile size (a fraction of the
  // screen's shorter side): the drag's lift is fixed in world units and would
  // grow with it.
  static constexpr float kMaxTileFraction = 0.13f;

  // In grid steps, in the object's own space (its scale is the board's world scale).
  glm::ivec2 boardSize{5, 5};
  float trayZ = -4.0f;

  void Start() override;
  void LateUpdate() override;

 private:
  void Frame();
  glm::vec2 framedFor_{0, 0};
  engine::Transform* goal_ = nullptr;
  bool placed_ = false;
};

}  // namespace game
