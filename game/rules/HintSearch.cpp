#include "game/rules/HintSearch.h"

#include <algorithm>

#include "game/rules/Resolution.h"

namespace game {

HintSearch::HintSearch(const BoardState& board, std::span<const std::int32_t> trayWeights)
    : start_(board), scratch_(board) {
  for (int i = 0; i < board.TileCount(); ++i)
    if (board.IsEmpty(i)) empties_.push_back(i);
  const std::size_t drops = std::min(trayWeights.size(), empties_.size());
  weights_.assign(trayWeights.begin(), trayWeights.begin() + static_cast<std::ptrdiff_t>(drops));
  if (weights_.empty()) {
    done_ = true;
    return;
  }
  total_ = 1;
  for (std::size_t k = 0; k < drops; ++k) total_ *= empties_.size() - k;
  // The first placement in tile order: 0, 1, 2, ...
  for (std::size_t k = 0; k < drops; ++k) pick_.push_back(k);
}

bool HintSearch::Step(std::uint64_t work) {
  const auto perPlacement = static_cast<std::uint64_t>(std::max(start_.TileCount(), 1));
  std::uint64_t spent = 0;
  while (!done_) {
    Evaluate();
    ++played_;
    spent += perPlacement;
    if (!Advance())
      done_ = true;
    else if (spent >= work)
      break;
  }
  return done_;
}

bool HintSearch::StepFor(std::chrono::steady_clock::duration budget, std::uint64_t work) {
  const auto until = std::chrono::steady_clock::now() + budget;
  while (!Step(work))
    if (std::chrono::steady_clock::now() >= until) return false;
  return true;
}

// The next choice of distinct tiles, like an odometer whose last wheel turns
// fastest; false after the last.
bool HintSearch::Advance() {
  const std::size_t n = empties_.size();
  for (std::size_t d = pick_.size(); d-- > 0;) {
    for (std::size_t e = pick_[d] + 1; e < n; ++e) {
      if (std::find(pick_.begin(), pick_.begin() + static_cast<std::ptrdiff_t>(d), e) !=
          pick_.begin() + static_cast<std::ptrdiff_t>(d))
        continue;
      pick_[d] = e;
      // The wheels after d restart at their lowest free tiles.
      bool filled = true;
      for (std::size_t r = d + 1; r < pick_.size() && filled; ++r) {
        filled = false;
        for (std::size_t f = 0; f < n; ++f) {
          if (std::find(pick_.begin(), pick_.begin() + static_cast<std::ptrdiff_t>(r), f) !=
              pick_.begin() + static_cast<std::ptrdiff_t>(r))
            continue;
          pick_[r] = f;
          filled = true;
          break;
        }
      }
      if (filled) return true;
    }
  }
  return false;
}

void HintSearch::Evaluate() {
  scratch_.ResetTo(start_);
  for (std::size_t k = 0; k < pick_.size(); ++k) scratch_.PlaceTile(empties_[pick_[k]], weights_[k]);
  spread_.Run(scratch_);
  const Resolution r = Resolution::Of(scratch_);
  const bool wins = r.PlayerWins();
  const std::int64_t score = wins ? r.Margin() : r.PlayerTotal();
  // Strictly better only: ties keep the first in tile order, so the answer
  // never depends on how the search was sliced.
  if (best_ && (best_->wins > wins || (best_->wins == wins && best_->score >= score))) return;
  HintAnswer a;
  a.wins = wins;
  a.score = score;
  for (std::size_t k = 0; k < pick_.size(); ++k) a.tiles.push_back(start_.Coord(empties_[pick_[k]]));
  best_ = std::move(a);
}

std::optional<HintAnswer> HintSearch::Solve(const BoardState& board, std::span<const std::int32_t> trayWeights) {
  HintSearch search(board, trayWeights);
  while (!search.Step(UINT64_MAX)) {}
  return search.Answer();
}

}  // namespace game
