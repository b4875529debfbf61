#include "game/rules/TieBreak.h"

#include <algorithm>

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

std::vector<OwnerTotal> TieBreak::BoardOrder(const Resolution& result) {
  std::vector<OwnerTotal> rows(result.Ranking().begin(), result.Ranking().end());
  auto winner = std::find_if(rows.begin(), rows.end(), [&](const OwnerTotal& t) { return t.owner == result.Winner(); });
  if (winner != rows.end() && winner->total == rows.front().total) std::rotate(rows.begin(), winner, winner + 1);
  return rows;
}

bool TieBreak::Involves(BlockType owner) const {
  if (winner.owner == owner) return true;
  for (const TiedColour& c : others)
    if (c.owner == owner) return true;
  return false;
}

bool TieBreak::SameRow() const { return !others.empty() && others.back().firstTile.y == winner.firstTile.y; }

}  // namespace game
