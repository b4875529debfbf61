#include "game/rules/WaveSpread.h"

namespace game {

template <typename NeighbourCells>
SpreadResult WaveSpread::Flood(BoardState& board, std::vector<SpreadCapture>* log, NeighbourCells neighbours) {
  SpreadResult result;
  const BoardLayout& layout = board.Layout();
  // Sources first in their own order, then each capture behind them: one FIFO
  // gives ring order, and inside a ring the order captures happened in, which is
  // how the game's landings of one ring run.
  queue_.clear();
  queue_.reserve(static_cast<std::size_t>(board.TileCount()));
  for (std::int32_t s : board.Sources()) queue_.push_back(layout.CellOf(s));
  std::size_t ringEnd = queue_.size();  // queue_[head] is in ring `ring` while head < ringEnd
  std::int32_t ring = 0;
  for (std::size_t head = 0; head < queue_.size() && board.EmptyCount() > 0; ++head) {
    if (head == ringEnd) {
      ++ring;
      ringEnd = queue_.size();
    }
    const std::int32_t cell = queue_[head];
    for (int k = 0; k < 4; ++k) {
      const std::int32_t n = neighbours(cell, k);
      if (!board.CaptureCell(cell, n)) continue;
      queue_.push_back(n);
      if (log) log->push_back({layout.TileAt(cell), layout.TileAt(n), ring + 1});
      ++result.captures;
      result.rings = ring + 1;
    }
  }
  return result;
}

SpreadResult WaveSpread::Run(BoardState& board, std::vector<SpreadCapture>* log) {
  if (board.EmptyCount() == 0) return {SpreadEnd::FullBeforeSpread, 0, 0, 0};
  const BoardLayout& layout = board.Layout();
  SpreadResult result;
  if (layout.UsesGridCells()) {
    const auto steps = layout.CellSteps();
    result = Flood(board, log, [steps](std::int32_t cell, int k) { return cell + steps[k]; });
  } else {
    result = Flood(board, log, [&layout](std::int32_t cell, int k) { return layout.CellNeighbours(cell)[k]; });
  }
  result.emptyLeft = board.EmptyCount();
  result.end = result.emptyLeft == 0 ? SpreadEnd::Complete : SpreadEnd::Stuck;
  return result;
}

}  // namespace game
