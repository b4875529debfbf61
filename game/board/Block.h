#pragma once
// One tile of the board: its grid coordinate, owner and weight, and the two
// ways a tile is taken: a dropped player cube (TriggerOnMouse) and one step of
// the spread (CreateWaveForBeveledBox). A tile's cube is always its first child.
#include <memory>

#include "engine/core/Behaviour.h"
#include "game/board/rules/BlockType.h"
#include "game/board/rules/GridCoord.h"
#include "game/core/LevelAssetCreate.h"

namespace game {

class Block : public engine::Behaviour {
 public:
  enum class Direction { Right = 0, Left = 1, Up = 2, Down = 3 };

  // Seconds of the drop's bounce: out, then back; the after-placement step follows.
  static constexpr float kBounceOutSeconds = 0.1f;
  static constexpr float kBounceBackSeconds = 0.2f;
  static constexpr float kUsedMarkSeconds = 0.2f;
  static constexpr float kSpreadStartHeight = 0.2f;
  static constexpr float kCubeLocalHeight = 0.5f;
  static constexpr float kJumpPower = 1.0f;

  BlockType blockType = BlockType::Null;
  GridCoord blockCoord;
  int weight = 0;

  void Start() override;

  void ArrangeInitialColor();
  void ChangeBlockColor(engine::GameObject& cube, BlockType type);
  void TriggerOnMouse(engine::GameObject& createdBeveledBox, int weight);
  void CreateWaveForBeveledBox(GridCoord selectedBlockCoord, GridCoord targetBlockCoord);
  static Direction DetermineDirection(GridCoord selected, GridCoord target);

  void ChangeWeightText(engine::GameObject& cube, int weight);
  // Animates the height and the number holder to `weight` over the wave step.
  void ChangeWeightScale(engine::GameObject& cube, int weight);

  // The cube on this tile (its first child), or null.
  engine::GameObject* Cube() const;

 private:
  void AfterPlacement();
  void Landing(engine::GameObject& cube);

  std::shared_ptr<LevelAssetCreate> levelAsset;
  float increasingAmount = 12.0f;
};

}  // namespace game
