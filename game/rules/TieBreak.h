#pragma once
// A board whose top total is shared: who shared it, who takes it, and the
// tiles that decided it (each colour's first tile in reading order; the one
// read last takes the tie). A value computed from a resolved board.
#include <optional>
#include <vector>

#include "game/rules/BoardState.h"
#include "game/rules/Resolution.h"

namespace game {

struct TiedColour {
  BlockType owner = BlockType::Null;
  GridCoord firstTile;  // its first tile in reading order (top row first, left to right)
};

class TieBreak {
 public:
  // Nothing when one colour alone has the greatest total.
  static std::optional<TieBreak> Of(const BoardState& board, const Resolution& result);
  // The score board's order: the ranking, with the winner moved to the head of
  // the colours that share its total, so the top row is the colour that takes the level.
  static std::vector<OwnerTotal> BoardOrder(const Resolution& result);

  std::int64_t total = 0;
  TiedColour winner;
  std::vector<TiedColour> others;  // the rest of the tied colours, in reading order of their first tiles
  bool Involves(BlockType owner) const;
  // The winner's first tile sits on the same row as the latest of the others' (so it is further right).
  bool SameRow() const;
  // The tied colour the winner beat last: the other one whose first tile reads latest.
  const TiedColour& Runner() const { return others.back(); }
};

}  // namespace game
