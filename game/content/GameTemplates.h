#pragma once
// The recipes of the configuration asset's templates: the numbered cube, the
// ghost, the floating score canvas, the tutorial hand and the level boards.
#include <memory>

#include "engine/core/Template.h"
#include "game/board/rules/LevelDefinition.h"

namespace game {

class LevelAssetCreate;

class GameTemplates {
 public:
  // Tiles are one world unit apart; a tile is a box flattened to this height.
  static constexpr float kTileHeight = 0.4f;
  static constexpr float kTileFootprint = 0.94f;
  static constexpr float kSlotSpacing = 1.55f;
  // From the near row of tiles to the slots. A picked-up cube rides 3 units
  // ahead of its slot and must still be short of that row, so that a tap
  // without a drag sends it back instead of dropping it on the board.
  static constexpr float kTrayGap = 3.75f;
  static constexpr int kTileLayer = 6;
  static constexpr int kBlockingLayer = 8;

  // Hands the recipes to the run's configuration asset, which builds every
  // template with them (its materials must be set).
  static void Install();
  static void Fill(LevelAssetCreate& asset);
  static engine::Template Level(std::shared_ptr<const LevelDefinition> level, LevelAssetCreate& asset);
};

}  // namespace game
