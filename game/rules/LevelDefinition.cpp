#include "game/rules/LevelDefinition.h"

#include <algorithm>

namespace game {

std::vector<std::int32_t> LevelDefinition::TrayCubes() const {
  const std::size_t n = std::min(values.size(), static_cast<std::size_t>(std::max(moves, 0)));
  return {values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n)};
}

BoardState LevelDefinition::MakeBoard() const { return BoardState(tiles); }

bool LevelDefinition::CanAddCube() const {
  return moves >= kMinMoves && moves < kMaxMoves && values.size() > static_cast<std::size_t>(moves);
}

LevelDefinition LevelDefinition::WithAddedCube() const {
  LevelDefinition out = *this;
  if (CanAddCube()) ++out.moves;
  return out;
}

}  // namespace game
