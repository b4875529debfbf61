#pragma once
// The tray: one slot group per move count (index = moves - 1); each child of a
// group is a slot that holds one cube.
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class StartingDragArea : public engine::Behaviour {
 public:
  std::vector<engine::GameObject*> startingMovementArea;
};

}  // namespace game
