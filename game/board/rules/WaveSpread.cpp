#include "game/board/rules/WaveSpread.h"

namespace game {

SpreadResult WaveSpread::Run(BoardState& board, std::vector<SpreadCapture>* log) {
  SpreadResult result;
  if (board.EmptyCount() == 0) {
    result.end = SpreadEnd::FullBeforeSpread;
    return result;
  }
  // Sources first in their own order, then each capture behind them: one FIFO
  // gives ring order, and inside a ring the order captures happened in, which is
  // how the game's landings of one ring run.
  queue_.clear();
  for (std::int32_t s : board.Sources()) queue_.push_back({s, 0});
  const BoardLayout& layout = board.Layout();
  for (std::size_t head = 0; head < queue_.size() && board.EmptyCount() > 0; ++head) {
    const Front f = queue_[head];
    for (std::int32_t n : layout.Neighbours(f.tile)) {
      if (n == BoardLayout::kNoTile || !board.Capture(f.tile, n)) continue;
      queue_.push_back({n, f.ring + 1});
      if (log) log->push_back({f.tile, n, f.ring + 1});
      ++result.captures;
      if (f.ring + 1 > result.rings) result.rings = f.ring + 1;
    }
  }
  result.emptyLeft = board.EmptyCount();
  result.end = result.emptyLeft == 0 ? SpreadEnd::Complete : SpreadEnd::Stuck;
  return result;
}

}  // namespace game
