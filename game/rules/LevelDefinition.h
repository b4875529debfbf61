#pragma once
// One level as read from its file: the tray (moves and cube weights by slot) and
// the tiles in reading order. A plain value owned by whoever loaded it.
#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/BoardState.h"

namespace game {

// Where a token sits in the level file (1-based), for messages about it.
struct SourcePos {
  int line = 0;
  int column = 0;
};

struct LevelDefinition {
  static constexpr int kMinMoves = 1;
  static constexpr int kMaxMoves = 3;

  std::string file;  // where it was read from, for messages
  std::string name;  // optional title
  int moves = 1;
  std::vector<std::int32_t> values;  // starting cube weight by tray slot, at least `moves` entries
  int columns = 0;                   // grid size including holes
  int rows = 0;
  std::vector<TileSetup> tiles;    // reading order: top row first, left to right
  std::vector<SourcePos> tilePos;  // where each tile's cell is written
  SourcePos gridPos;               // the 'grid' line
  SourcePos valuesPos;             // the 'values' line

  // The cube weights of the slots this level fills.
  std::vector<std::int32_t> TrayCubes() const;
  BoardState MakeBoard() const;
  // The level after one +1 CUBE purchase: a move more, the new slot taking the
  // next listed weight. False when the tray is full or lists no such weight.
  bool CanAddCube() const;
  LevelDefinition WithAddedCube() const;
};

}  // namespace game
