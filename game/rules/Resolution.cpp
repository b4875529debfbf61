/*
 * Reads the result off a board in one pass over its tiles, giving each owner a key slot when its
 * first tile turns up. The ranking and the winner are then derived from those totals separately,
 * because they break ties differently. The lookups scan just the slots in use.
 */
#include "game/rules/Resolution.h"

#include <algorithm>
#include <limits>

namespace game {

Resolution Resolution::Of(const BoardState& board) {
  Resolution r;
  // Owner value -> key slot; BoardState only admits owners of the table.
  std::array<int, kOwnerCount> slotOf;
  slotOf.fill(-1);
  for (int i = 0; i < board.TileCount(); ++i) {
    const BlockType owner = board.Owner(i);
    if (owner == BlockType::Null) {
      ++r.emptyTiles_;
      continue;
    }
    const std::int32_t w = board.Weight(i);
    // Taken by reference, so assigning the new key slot below also records it in slotOf for the
    // owner's later tiles.
    int& slot = slotOf[static_cast<int>(owner)];
    if (slot < 0) {
      slot = r.count_++;
      r.totals_[slot] = {owner, w, i};
      continue;
    }
    OwnerTotal& t = r.totals_[slot];
    t.total += w;
    // Strictly greater, so the earliest of equally heavy tiles is kept.
    if (w > board.Weight(t.heaviestTile)) t.heaviestTile = i;
  }
  std::copy_n(r.totals_.begin(), r.count_, r.ranking_.begin());
  std::stable_sort(r.ranking_.begin(), r.ranking_.begin() + r.count_,
                   [](const OwnerTotal& a, const OwnerTotal& b) { return a.total > b.total; });
  // Keep the current pair only while it is strictly ahead: ties go to the later key.
  if (r.count_ > 0) {
    const OwnerTotal* best = &r.totals_[0];
    // Totals 10, 12, 12 make the third key the winner, while the ranking lists the second one
    // first.
    for (int k = 1; k < r.count_; ++k)
      if (!(best->total > r.totals_[k].total)) best = &r.totals_[k];
    r.winner_ = best->owner;
  }
  return r;
}

std::int64_t Resolution::TotalOf(BlockType owner) const {
  for (int k = 0; k < count_; ++k)
    if (totals_[k].owner == owner) return totals_[k].total;
  return 0;
}

std::int32_t Resolution::HeaviestTile(BlockType owner) const {
  for (int k = 0; k < count_; ++k)
    if (totals_[k].owner == owner) return totals_[k].heaviestTile;
  return -1;
}

std::int64_t Resolution::Margin() const {
  std::int64_t player = 0;
  // The minimum stands for "no opponent seen". A player without tiles counts as 0, so the margin
  // is then minus the best opponent; 7 against 4 and 9 gives -2.
  std::int64_t opponent = std::numeric_limits<std::int64_t>::min();
  for (int k = 0; k < count_; ++k) {
    if (totals_[k].owner == BlockType::Player)
      player = totals_[k].total;
    else
      opponent = std::max(opponent, totals_[k].total);
  }
  return opponent == std::numeric_limits<std::int64_t>::min() ? player : player - opponent;
}

}  // namespace game
