#pragma once
// How a cube of one owner looks: the cell of the cube atlas (column = the
// chosen colour plus the owner, row = the chosen skin for the player, row 0
// for opponents) and the palette colour of that column. The one place a look
// is worked out: tiles, tray cubes, move icons, score rows and shop previews
// all ask here. For colour-blind play a look also carries its owner's symbol.
#include <span>

#include <glm/glm.hpp>

#include "engine/ui/Image.h"
#include "game/board/CubeGeometry.h"
#include "game/rules/BlockType.h"

namespace game {

struct CubeLook {
  static constexpr float kAtlasCell = CubeGeometry::kAtlasCell;
  static constexpr int kColumns = CubeGeometry::kAtlasColumns;

  int column = 0;  // not wrapped: offsets past 1 are left to the texture's wrapping
  int row = 0;
  glm::vec4 colour{1.0f};
  const engine::Sprite* symbol = nullptr;  // the owner's shape
  bool showSymbol = false;                 // colour-blind play is on

  glm::vec2 TextureOffset() const { return {column * kAtlasCell, row * kAtlasCell}; }
  // Shows the owner's symbol on `image`, or hides it when symbols are off.
  void ShowSymbol(engine::Image* image) const;

  // `colourIndex` and `skinIndex` are the player's choices; `palette` holds a
  // colour per atlas column (white for a column it lacks).
  static CubeLook For(BlockType owner, int colourIndex, int skinIndex, std::span<const glm::vec4> palette);
  // The same, with the current level's choices, palette and symbols.
  static CubeLook Current(BlockType owner);
};

}  // namespace game
