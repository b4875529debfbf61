#pragma once
// The recipes of the configuration asset's templates: the numbered cube, the
// ghost, the floating score canvas, the tutorial hand and the level boards.
#include <memory>

#include "engine/core/Template.h"
#include "game/rules/LevelDefinition.h"

namespace game {

class LevelAssetCreate;

class GameTemplates {
 public:
  // World units per grid step: a level is built in grid steps under a root of
  // this scale. The drag lifts a cube by a fixed amount of world units, which
  // at this scale reads as a short lift ahead of the finger.
  static constexpr float kBoardScale = 2.5f;
  // The tutorial hand's faint cube hangs this far (world units) under the fingertip.
  static constexpr float kCarriedCubeDrop = 0.5f;
  // In grid steps from here on. A tile is a box flattened to this height.
  static constexpr float kTileHeight = 0.4f;
  static constexpr float kTileFootprint = 0.94f;
  static constexpr float kSlotSpacing = 1.55f;
  // From the near row of tiles to the slots. A picked-up cube rides ahead of
  // its slot and must still be short of that row, so that a tap without a
  // drag sends it back instead of dropping it on the board.
  static constexpr float kTrayGap = 2.5f;
  static constexpr int kTileLayer = 6;
  static constexpr int kBlockingLayer = 8;

  // Hands the recipes to the run's configuration asset, which builds every
  // template with them (its materials must be set).
  static void Install();
  static void Fill(LevelAssetCreate& asset);
  static engine::Template Level(std::shared_ptr<const LevelDefinition> level, LevelAssetCreate& asset);
};

}  // namespace game
