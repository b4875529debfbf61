#pragma once
// Frames the level for the screen: puts the main camera above and in front of
// the board so the whole board and the tray fit a portrait screen. The first
// framing places the camera; a later one (the window resized) moves the goal
// the camera's follow step glides to.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class LevelCamera : public engine::Behaviour {
 public:
  static constexpr float kPitchDegrees = 56.0f;
  static constexpr float kMargin = 0.9f;  // world units around the board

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
