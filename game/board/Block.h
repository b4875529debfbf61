#pragma once
// One tile of the board, as the player sees it: its grid coordinate and the
// cube standing on it. Its owner and weight belong to the board's round; the
// tile shows them: a dropped player cube (TriggerOnMouse), a cube the spread
// jumps onto it (ShowCapture) and the set-up cube of a tile that starts owned.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/LevelAssetCreate.h"
#include "game/rules/BlockType.h"
#include "game/rules/BoardState.h"
#include "game/rules/GridCoord.h"

namespace game {

class BlockGrid;

class Block : public engine::Behaviour {
 public:
  enum class Direction { Right = 0, Left = 1, Up = 2, Down = 3 };

  // Seconds of the drop's bounce: out, then back; the after-placement step follows.
  static constexpr float kBounceOutSeconds = 0.1f;
  static constexpr float kBounceBackSeconds = 0.2f;
  static constexpr float kSpreadStartHeight = 0.2f;
  static constexpr float kCubeLocalHeight = 0.5f;
  static constexpr float kJumpPower = 1.0f;
  // The landing squash: wider and lower for a moment, then back. It only
  // touches the cube's scale, so no timing of the spread moves.
  static constexpr glm::vec3 kSquash{1.12f, 0.8f, 1.12f};
  static constexpr float kSquashSeconds = 0.2f;

  GridCoord blockCoord;
  // The level's starting owner and weight of this tile: what the round starts from.
  TileSetup authored;

  void Start() override;

  // The round's owner and weight of this tile (Null and 0 before the board binds it).
  BlockType Type() const;
  int Weight() const;
  int Index() const { return index_; }
  void Bind(BlockGrid& grid, int index);

  void ArrangeInitialColor();
  void ChangeBlockColor(engine::GameObject& cube, BlockType type);
  void TriggerOnMouse(engine::GameObject& createdBeveledBox, int weight);
  void CreateWaveForBeveledBox(GridCoord selectedBlockCoord, GridCoord targetBlockCoord);
  static Direction DetermineDirection(GridCoord selected, GridCoord target);
  // The round gave this tile to `owner` with `weight` from `source`: a new cube
  // starts tipped over the edge between them and jumps in.
  void ShowCapture(const Block& source, BlockType owner, int weight);

  void ChangeWeightText(engine::GameObject& cube, int weight);
  // Animates the height and the number holder to `weight` over the wave step.
  void ChangeWeightScale(engine::GameObject& cube, int weight);

  // The round took this tile's drop back: the tile lets go of its cube and
  // hands it over (null when it shows none).
  engine::GameObject* TakeBackCube();

  // The cube on this tile, or null.
  engine::GameObject* Cube() const { return cube_.Get(); }

 private:
  void AttachCube(engine::GameObject& cube);
  void Landing(engine::GameObject& cube);
  static void Squash(engine::Transform& cube);

  std::shared_ptr<LevelAssetCreate> levelAsset;
  float increasingAmount = 12.0f;
  engine::Ref<BlockGrid> grid_;
  int index_ = -1;
  engine::Ref<engine::GameObject> cube_;
};

}  // namespace game
