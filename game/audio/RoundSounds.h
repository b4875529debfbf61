#pragma once
// The one-shot sounds of a level's play: a cube dropped on its tile, a cube
// sent back to the tray. It listens to the board of the level being played.
#include "engine/core/Behaviour.h"

namespace game {

class RoundSounds : public engine::Behaviour {
 public:
  void Start() override;
};

}  // namespace game
