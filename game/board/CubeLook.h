#pragma once
// How a cube of one owner looks: the cell of the cube atlas (column = the
// chosen colour plus the owner, row = the chosen skin for the player, row 0
// for opponents) and the palette colour of that column. The one place a look
// is worked out: tiles, tray cubes, move icons, score rows and shop previews
// all ask here.
#include <span>

#include <glm/glm.hpp>

#include "game/board/rules/BlockType.h"

namespace game {

struct CubeLook {
  // One atlas cell; the columns are colours and the rows skins.
  static constexpr float kAtlasCell = 0.125f;
  static constexpr int kColumns = 8;

  int column = 0;  // not wrapped: offsets past 1 are left to the texture's wrapping
  int row = 0;
  glm::vec4 colour{1.0f};

  glm::vec2 TextureOffset() const { return {column * kAtlasCell, row * kAtlasCell}; }

  // `colourIndex` and `skinIndex` are the player's choices; `palette` holds a
  // colour per atlas column (white for a column it lacks).
  static CubeLook For(BlockType owner, int colourIndex, int skinIndex, std::span<const glm::vec4> palette);
  // The same, with the current level's choices and palette.
  static CubeLook Current(BlockType owner);
};

}  // namespace game
