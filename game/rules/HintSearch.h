#pragma once
// The hint's search: every way the cubes still in the tray can be dropped on
// the board as it stands, in tray order, played out to the end. It is exact
// and resumable, so the game can run it a slice per frame (the web build has
// no threads) and the same board always gives the same answer.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/rules/BoardState.h"
#include "game/rules/WaveSpread.h"

namespace game {

struct HintAnswer {
  // The tile for the next cube, then for each one after it, in tray order.
  std::vector<GridCoord> tiles;
  bool wins = false;
  // Player total minus the best opponent's (a win), or the player's total.
  std::int64_t score = 0;
};

class HintSearch {
 public:
  // The board as it stands (placed cubes are its last sources) and the weights
  // of the cubes left in the tray, in tray order. With fewer empty tiles than
  // cubes only as many are dropped as fit, as the round does.
  HintSearch(const BoardState& board, std::span<const std::int32_t> trayWeights);

  // Plays at most `work` tile updates' worth of placements (each one spreads
  // over the whole board; at least one placement a call); true once every
  // placement is played.
  bool Step(std::uint64_t work);
  // Steps in chunks of `work` until `budget` of wall time is spent (at least
  // one chunk); true once done. The answer does not depend on the budget.
  bool StepFor(std::chrono::steady_clock::duration budget, std::uint64_t work);
  bool Done() const { return done_; }
  // The best placement: the greatest winning margin, or with no win the
  // greatest total; the first such in tile order. Empty until Done, and when
  // there is no cube or no empty tile.
  const std::optional<HintAnswer>& Answer() const { return done_ ? best_ : kNone; }
  std::uint64_t Played() const { return played_; }
  // Placements in all, for a progress figure.
  std::uint64_t Total() const { return total_; }

  // The whole search at once (tools and tests).
  static std::optional<HintAnswer> Solve(const BoardState& board, std::span<const std::int32_t> trayWeights);

 private:
  bool Advance();
  void Evaluate();

  static inline const std::optional<HintAnswer> kNone{};

  BoardState start_;
  BoardState scratch_;
  WaveSpread spread_;
  std::vector<std::int32_t> weights_;
  std::vector<std::int32_t> empties_;
  std::vector<std::size_t> pick_;  // index into empties_ per dropped cube; distinct
  std::optional<HintAnswer> best_;
  std::uint64_t played_ = 0;
  std::uint64_t total_ = 0;
  bool done_ = false;
};

}  // namespace game
