#pragma once
// Frames the level for the screen: puts the main camera above and in front of
// the board so the board, the tray and a cube lifted over the far row all fit
// between the top bar and the upgrades. The first framing places the camera; a
// later one (the window resized) moves the goal the camera's follow step
// glides to. The backdrop under the board is stretched to reach past every
// edge of the view, so no screen shape shows where the ground ends.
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
  // The ground around the board, in the object's own space: a box whose top
  // face is the ground; resized so the view never runs off its edges.
  engine::Transform* backdrop = nullptr;
  // Grid steps of ground beyond the view's corners.
  static constexpr float kBackdropOverhang = 4.0f;

  void Start() override;
  void LateUpdate() override;

 private:
  void Frame();
  void CoverView(glm::vec3 eye, glm::vec3 forward, glm::vec3 up, float tanHalfV, float aspect);
  // The ground covers this rectangle (x, z in the object's space) at least:
  // it only grows, so the view during a glide between two framings stays on it.
  glm::vec4 covered_{0, 0, 0, 0};
  glm::vec2 framedFor_{0, 0};
  engine::Transform* goal_ = nullptr;
  bool placed_ = false;
};

}  // namespace game
