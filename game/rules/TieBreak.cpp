#include "game/rules/TieBreak.h"

namespace game {

std::optional<TieBreak> TieBreak::Of(const BoardState& board, const Resolution& result) {
  if (result.Ranking().size() < 2 || result.Ranking()[0].total != result.Ranking()[1].total) return std::nullopt;
  TieBreak out;
  out.total = result.Ranking()[0].total;
  // Totals are keyed in the order of each colour's first tile, so walking the
  // tiles finds the same first tiles.
  std::vector<TiedColour> tied;
  for (int i = 0; i < board.TileCount(); ++i) {
    const BlockType owner = board.Owner(i);
    if (owner == BlockType::Null || result.TotalOf(owner) != out.total) continue;
    bool seen = false;
    for (const TiedColour& t : tied) seen = seen || t.owner == owner;
    if (!seen) tied.push_back({owner, board.Coord(i)});
  }
  for (const TiedColour& t : tied) {
    if (t.owner == result.Winner())
      out.winner = t;
    else
      out.others.push_back(t);
  }
  if (out.winner.owner == BlockType::Null || out.others.empty()) return std::nullopt;
  return out;
}

bool TieBreak::Involves(BlockType owner) const {
  if (winner.owner == owner) return true;
  for (const TiedColour& c : others)
    if (c.owner == owner) return true;
  return false;
}

bool TieBreak::SameRow() const { return !others.empty() && others.back().firstTile.y == winner.firstTile.y; }

}  // namespace game
