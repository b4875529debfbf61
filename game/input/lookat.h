#pragma once
// Turns its object every frame to face the main camera, for labels floating
// over the board: its forward axis points back along the camera's view and
// its up axis is the camera's. Our canvases are read from their -z side, so
// the readable content sits under it turned half a turn about y.
#include "engine/core/Behaviour.h"

namespace game {

class lookat : public engine::Behaviour {
 public:
  void LateUpdate() override;
  // Sets the local height, keeping local x and z.
  void ArrangeHeight(float _y);
};

}  // namespace game
