#pragma once
// Small boards for rule tests: tiles along y = 0 from x = 0, owner letters as
// short names; a weight-0 entry is an empty tile.
#include <utility>
#include <vector>

#include "game/rules/BoardState.h"

namespace game::rows {

inline constexpr BlockType E = BlockType::Null;
inline constexpr BlockType Y = BlockType::Player;
inline constexpr BlockType R = BlockType::RedEnemy;
inline constexpr BlockType P = BlockType::PinkEnemy;

inline BoardState Row(std::vector<std::pair<BlockType, int>> cells) {
  std::vector<TileSetup> tiles;
  for (std::size_t x = 0; x < cells.size(); ++x)
    tiles.push_back({{static_cast<int>(x), 0}, cells[x].first, cells[x].second});
  return BoardState(tiles);
}

}  // namespace game::rows
