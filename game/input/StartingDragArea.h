#pragma once
// The tray: one slot group per move count (index = moves - 1), each child of a
// group a slot that holds one cube. It fills itself when the board asks, and
// tells the panels and sounds above it how a drag of one of its cubes goes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class BlockGrid;

class StartingDragArea : public engine::Behaviour {
 public:
  // Group k of the tray holds the slots for k + 1 moves; a slot's cube is its child 0.
  static constexpr int kSlotCubeChild = 0;
  std::vector<engine::GameObject*> startingMovementArea;
  BlockGrid* grid = nullptr;  // handed in when the level is built

  // A tray cube was picked up.
  engine::Event<> OnDragStarted;
  // A tray cube was let go, before it lands or goes back.
  engine::Event<> OnDragReleased;
  // A tray cube was dropped on an empty tile.
  engine::Event<> OnCubeDropped;
  // A tray cube was let go where it cannot land and goes back to its slot.
  engine::Event<> OnCubeReturned;

  void Awake() override;

  bool FillTray(int groupIndex);
  void ShowWeights();
  // A dropped cube taken back: it stands in its slot again and can be dragged.
  void ReturnCube(engine::GameObject& cube);
  // The weights of the cubes still in their slots, in slot order.
  std::vector<int> TrayWeights() const;
  // Whether `cube` stands in its slot (picked up but not dropped counts).
  bool InTray(const engine::GameObject& cube) const;
  // The cube in the lowest slot that still holds one, or null.
  engine::GameObject* NextCube() const;

 private:
  void SetUpCube(engine::GameObject& cube, int weight);

  struct SlotCube {
    engine::Ref<engine::GameObject> cube;
    engine::Transform* slot = nullptr;
  };
  std::vector<SlotCube> cubes_;  // the cubes of the group in use, by slot
};

}  // namespace game
