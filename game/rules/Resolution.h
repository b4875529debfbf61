#pragma once
// The end of a level read off a board: totals per owner, the heaviest tile of
// each, the score board's ranking and the winner. A value computed from a
// BoardState; it keeps no reference to it.
#include <array>
#include <cstdint>
#include <span>

#include "game/rules/BlockType.h"
#include "game/rules/BoardState.h"

namespace game {

struct OwnerTotal {
  BlockType owner = BlockType::Null;
  std::int64_t total = 0;
  std::int32_t heaviestTile = -1;  // first tile in authored order with the owner's greatest weight
};

class Resolution {
 public:
  // Empty tiles (a stuck board) count for nobody.
  static Resolution Of(const BoardState& board);

  // Keys in order of each owner's first tile in authored order.
  std::span<const OwnerTotal> Totals() const { return {totals_.data(), static_cast<std::size_t>(count_)}; }
  // Greatest total first; equal totals keep key order.
  std::span<const OwnerTotal> Ranking() const { return {ranking_.data(), static_cast<std::size_t>(count_)}; }
  // Among equal greatest totals the last in key order wins; Null on a board with no owned tile.
  BlockType Winner() const { return winner_; }
  bool PlayerWins() const { return winner_ == BlockType::Player; }
  std::int64_t TotalOf(BlockType owner) const;       // 0 when the owner has no tile
  std::int32_t HeaviestTile(BlockType owner) const;  // -1 when the owner has no tile
  std::int64_t PlayerTotal() const { return TotalOf(BlockType::Player); }
  // Player total minus the greatest opponent total (the player total when no opponent is left).
  std::int64_t Margin() const;
  int EmptyTiles() const { return emptyTiles_; }

 private:
  std::array<OwnerTotal, kOwnerCount> totals_{};
  std::array<OwnerTotal, kOwnerCount> ranking_{};
  int count_ = 0;
  BlockType winner_ = BlockType::Null;
  int emptyTiles_ = 0;
};

}  // namespace game
