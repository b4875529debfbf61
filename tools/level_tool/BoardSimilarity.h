#pragma once
// Whether two boards look alike to a player: the same grid under a mirror or a
// quarter turn, whatever colours the rivals wear, or differing in one cell.
// Trays are not compared: a player sees the board. Stateless.
#include <string>

#include "game/rules/LevelDefinition.h"

namespace game {

struct BoardLikeness {
  bool nearCopy = false;
  int differingCells = 0;  // at the closest of the eight turns and mirrors (valid when nearCopy)
  std::string transform;   // which one, e.g. "mirrored left-right"
};

class BoardSimilarity {
 public:
  static constexpr int kMaxDifferingCells = 1;

  static BoardLikeness Compare(const LevelDefinition& a, const LevelDefinition& b);
};

}  // namespace game
