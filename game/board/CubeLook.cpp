/*
 * Turns an owner and the player's choices into an atlas cell and a palette colour.
 */
#include "game/board/CubeLook.h"

#include "game/core/LevelAssetCreate.h"
#include "game/core/LevelManager.h"

namespace game {

CubeLook CubeLook::For(BlockType owner, int colourIndex, int skinIndex, std::span<const glm::vec4> palette) {
  CubeLook look;
  bool player = owner == BlockType::Player;
  look.column = colourIndex + (player ? 0 : static_cast<int>(owner));
  look.row = player ? skinIndex : 0;
  // Wraps the column into 0 to 7, even for negative values: 9 becomes 1 and -1 becomes 7.
  // look.column itself stays unwrapped.
  int entry = ((look.column % kColumns) + kColumns) % kColumns;
  if (!palette.empty()) look.colour = palette[static_cast<size_t>(entry) % palette.size()];
  return look;
}

CubeLook CubeLook::Current(BlockType owner) {
  const LevelManager* lm = LevelManager::instance.Get();
  if (!lm) return For(owner, 0, 0, {});
  std::span<const glm::vec4> palette;
  if (lm->levelAsset) palette = lm->levelAsset->beveledBoxMats;
  return For(owner, lm->offsetIndexX, lm->offsetIndexY, palette);
}

}  // namespace game
