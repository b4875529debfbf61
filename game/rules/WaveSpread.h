#pragma once
// The flood that follows the last move: every source spreads into the empty
// tiles around it, ring by ring, first front wins. Owns only its scratch queue,
// so one WaveSpread can run many boards without allocating.
#include <cstdint>
#include <vector>

#include "game/rules/BoardState.h"

namespace game {

struct SpreadCapture {
  std::int32_t source = 0;  // tile indices
  std::int32_t target = 0;
  std::int32_t ring = 0;  // 1 for the tiles next to a source
};

enum class SpreadEnd {
  Complete,          // the last empty tile was taken by a capture
  FullBeforeSpread,  // the placements left no empty tile, so nothing was captured
  Stuck,             // the queue ran dry with empty tiles left
};

struct SpreadResult {
  SpreadEnd end = SpreadEnd::Complete;
  int rings = 0;
  int captures = 0;
  int emptyLeft = 0;
};

class WaveSpread {
 public:
  // Runs the spread to its end on `board`. When `log` is given, every capture is
  // appended to it in the order it happened, which is the order the game's
  // timed landings reach.
  SpreadResult Run(BoardState& board, std::vector<SpreadCapture>* log = nullptr);

 private:
  template <typename NeighbourCells>
  SpreadResult Flood(BoardState& board, std::vector<SpreadCapture>* log, NeighbourCells neighbours);

  std::vector<std::int32_t> queue_;  // cells
};

}  // namespace game
