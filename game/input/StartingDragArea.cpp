#include "game/input/StartingDragArea.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/board/BeveledCube.h"
#include "game/board/BlockGrid.h"
#include "game/board/Extention.h"
#include "game/input/DragableController.h"

namespace game {

void StartingDragArea::Awake() {
  // Subscribed before any Start: the board fills the tray in its own Start.
  if (!grid) return;
  grid->fillTray = [tray = engine::Ref<StartingDragArea>(*this)](int group) {
    StartingDragArea* t = tray.Get();
    return t && t->FillTray(group);
  };
  grid->OnTrayWeights.Subscribe(*this, [this] { ShowWeights(); });
  grid->OnCubeTakenBack.Subscribe(*this, [this](engine::GameObject& cube) { ReturnCube(cube); });
}

void StartingDragArea::SetUpCube(engine::GameObject& cube, int w) {
  Extention::ChangeWeightScale(cube, w, 0);
  Extention::ChangeWeightText(cube, w);
  // A weight-1 cube is 0.3 high and each further point adds 0.1.
  auto* box = cube.GetComponent<engine::BoxCollider>();
  if (!box) box = &cube.AddComponent<engine::BoxCollider>();
  // The centre rises by half of what the height gains, so the bottom stays at 0: weight 3 gives a
  // centre of 0.25 and a height of 0.5.
  box->center = {0, (w - 1) * 0.05f + 0.15f, 0};
  box->size = {1, (w - 1) * 0.1f + 0.3f, 1};
}

bool StartingDragArea::FillTray(int groupIndex) {
  if (groupIndex < 0 || groupIndex >= static_cast<int>(startingMovementArea.size()) || !grid) return false;
  // A bigger group replaces the one in use (an extra move bought).
  if (groupIndex > 0) startingMovementArea[static_cast<size_t>(groupIndex - 1)]->SetActive(false);
  grid->startingBlockAreaObjList.clear();
  cubes_.clear();
  engine::GameObject* group = startingMovementArea[static_cast<size_t>(groupIndex)];
  group->SetActive(true);
  engine::Transform& slots = group->GetTransform();
  const std::vector<int>& values = grid->startingBlockValue;
  for (int i = 0; i < slots.ChildCount(); ++i) {
    if (i >= static_cast<int>(values.size())) {
      engine::Log::Warning("tray: slot " + std::to_string(i) + " has no starting weight; left empty");
      break;
    }
    engine::Transform& slot = slots.GetChild(i);
    engine::GameObject& cube = engine::Instantiate(grid->Asset()->beveledBoxTemplate);
    auto* bc = cube.GetComponent<BeveledCube>();
    if (bc) grid->playerBeveledCubeList.push_back(bc);
    cube.GetTransform().SetParent(&slot, true);
    cube.GetTransform().SetLocalPosition({0, 0, 0});
    cube.GetTransform().SetLocalScale({1, 1, 1});
    int w = values[static_cast<size_t>(i)];
    SetUpCube(cube, w);
    if (bc) bc->ChangeColorAccordingToSkinColorForPlayer();
    auto& drag = cube.AddComponent<DragableController>();
    drag.tray = this;
    drag.isInteractable = true;
    drag.weight = w;
    drag.PlayArrival();
    grid->startingBlockAreaObjList.push_back(&slot.Owner());
    cubes_.push_back({&cube, &slot});
  }
  return true;
}

void StartingDragArea::ShowWeights() {
  if (!grid) return;
  const std::vector<int>& values = grid->startingBlockValue;
  // Slots are filled in order from 0 with no gaps, so an index here matches the same entry in the
  // values. A cube being dragged still has its slot as parent and is updated too.
  for (size_t i = 0; i < cubes_.size() && i < values.size(); ++i) {
    engine::GameObject* held = cubes_[i].cube.Get();
    // A cube on the board already keeps the weight it was dropped with.
    if (!held || held->GetTransform().Parent() != cubes_[i].slot) continue;
    engine::GameObject& cube = *held;
    int w = values[i];
    SetUpCube(cube, w);
    if (auto* drag = cube.GetComponent<DragableController>()) {
      drag->isInteractable = true;
      drag->weight = w;
    }
  }
}

void StartingDragArea::ReturnCube(engine::GameObject& cube) {
  if (!grid) return;
  for (size_t i = 0; i < cubes_.size(); ++i) {
    if (cubes_[i].cube.Get() != &cube || !cubes_[i].slot) continue;
    engine::Transform& t = cube.GetTransform();
    t.SetParent(cubes_[i].slot, true);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
    const int w = i < grid->startingBlockValue.size() ? grid->startingBlockValue[i] : 1;
    SetUpCube(cube, w);
    if (auto* bc = cube.GetComponent<BeveledCube>()) bc->ChangeColorAccordingToSkinColorForPlayer();
    if (auto* drag = cube.GetComponent<DragableController>()) {
      drag->isPlaced = false;
      drag->isInteractable = true;
      drag->weight = w;
    }
    // The board's list of filled slots keeps slot order: the tutorial hand starts from its first.
    auto& filled = grid->startingBlockAreaObjList;
    filled.clear();
    for (const SlotCube& c : cubes_)
      if (c.cube && c.cube->GetTransform().Parent() == c.slot) filled.push_back(&c.slot->Owner());
    return;
  }
}

std::vector<int> StartingDragArea::TrayWeights() const {
  std::vector<int> weights;
  for (const SlotCube& c : cubes_)
    if (const engine::GameObject* cube = c.cube.Get(); cube && cube->GetTransform().Parent() == c.slot)
      if (auto* drag = cube->GetComponent<DragableController>()) weights.push_back(drag->weight);
  return weights;
}

bool StartingDragArea::InTray(const engine::GameObject& cube) const {
  for (const SlotCube& c : cubes_)
    if (c.cube.Get() == &cube) return cube.GetTransform().Parent() == c.slot;
  return false;
}

engine::GameObject* StartingDragArea::NextCube() const {
  for (const SlotCube& c : cubes_)
    if (engine::GameObject* cube = c.cube.Get(); cube && cube->GetTransform().Parent() == c.slot) return cube;
  return nullptr;
}

}  // namespace game
