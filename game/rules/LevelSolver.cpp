#include "game/rules/LevelSolver.h"

#include <algorithm>
#include <charconv>

#include "game/rules/Resolution.h"
#include "game/rules/WaveSpread.h"

namespace game {
namespace {

class Enumerator {
 public:
  Enumerator(const BoardState& start, std::span<const std::int32_t> cubes, SolveSummary& out)
      : start_(start), cubes_(cubes.begin(), cubes.end()), scratch_(start), out_(out) {
    for (int i = 0; i < start.TileCount(); ++i)
      if (start.IsEmpty(i)) empties_.push_back(i);
    // Cubes of equal weight give the same board whichever of them is dropped
    // first, so play each distinct weight order once and count it for all.
    std::vector<std::int32_t> sorted = cubes_;
    // Sorting puts equal weights side by side for the run count below, and next_permutation visits
    // every order only when it starts from the smallest.
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size();) {
      std::size_t j = i;
      while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
      // Multiplies in the factorial of each run's length. Weights 3, 3, 5 give multiplicity 2 and
      // three distinct orders, together the 3! = 6 ways to drop three cubes.
      for (std::size_t k = 2; k <= j - i; ++k) multiplicity_ *= k;
      i = j;
    }
    do weightOrders_.push_back(sorted);
    while (std::next_permutation(sorted.begin(), sorted.end()));
    chosen_.resize(cubes_.size());
    used_.assign(empties_.size(), false);
  }

  void Run() {
    out_.emptyTiles = static_cast<int>(empties_.size());
    // With no cubes, or fewer empty tiles than cubes, nothing is played: the counts stay zero and
    // gaveUp stays false.
    if (cubes_.empty() || empties_.size() < cubes_.size()) return;
    std::uint64_t choices = 1;  // distinct tiles for the slots: at most 65536^3, no overflow
    for (std::size_t k = 0; k < cubes_.size(); ++k) choices *= empties_.size() - k;
    const std::uint64_t evaluations = choices * weightOrders_.size();
    const auto tiles = static_cast<std::uint64_t>(std::max(start_.TileCount(), 1));
    // Dividing the budget avoids a larger product on the left. On 49 tiles, all empty, three
    // different weights need 49 * 48 * 47 * 6 = 663,264 evaluations, below the limit of 3,061,224.
    if (evaluations > LevelSolver::kBudget / tiles) {
      out_.gaveUp = true;
      out_.placementsToPlay = evaluations * multiplicity_;
      return;
    }
    Choose(0);
  }

 private:
  // Fills chosen_ depth by depth, where chosen_[k] is the tile of the k-th drop, not of slot k.
  // used_ keeps a tile from being taken twice and is cleared on the way back so that later
  // branches can use it.
  void Choose(std::size_t depth) {
    if (depth == cubes_.size()) {
      for (const auto& order : weightOrders_) Evaluate(order);
      return;
    }
    for (std::size_t e = 0; e < empties_.size(); ++e) {
      if (used_[e]) continue;
      used_[e] = true;
      chosen_[depth] = empties_[e];
      Choose(depth + 1);
      used_[e] = false;
    }
  }

  void Evaluate(const std::vector<std::int32_t>& weights) {
    scratch_.ResetTo(start_);
    for (std::size_t k = 0; k < weights.size(); ++k) scratch_.PlaceTile(chosen_[k], weights[k]);
    const SpreadResult spread = spread_.Run(scratch_);
    const Resolution r = Resolution::Of(scratch_);
    const bool slotOrder = weights == cubes_;
    const std::int64_t margin = r.Margin();
    out_.placements += multiplicity_;
    if (spread.end == SpreadEnd::Stuck) out_.stuck += multiplicity_;
    if (spread.end == SpreadEnd::FullBeforeSpread) out_.fullBeforeSpread += multiplicity_;
    if (!anyMargin_ || margin > out_.bestMargin) out_.bestMargin = margin;
    anyMargin_ = true;
    if (!r.PlayerWins()) {
      if (margin == 0) out_.tieLosses += multiplicity_;
      return;
    }
    out_.wins += multiplicity_;
    if (margin == 0) out_.tieWins += multiplicity_;
    if (slotOrder) out_.slotOrderWins += multiplicity_;
    const bool better = out_.winningDrops.empty() || (slotOrder && !bestIsSlotOrder_) ||
                        (slotOrder == bestIsSlotOrder_ && margin > bestWinMargin_);
    if (!better) return;
    bestIsSlotOrder_ = slotOrder;
    bestWinMargin_ = margin;
    out_.winningDrops.clear();
    std::vector<bool> slotTaken(cubes_.size(), false);
    for (std::size_t k = 0; k < weights.size(); ++k) {
      // The lowest free slot holding this weight: in slot order that is slot k.
      std::size_t slot = 0;
      while (slotTaken[slot] || cubes_[slot] != weights[k]) ++slot;
      slotTaken[slot] = true;
      out_.winningDrops.push_back({static_cast<int>(slot), start_.Coord(chosen_[k])});
    }
  }

  const BoardState& start_;
  std::vector<std::int32_t> cubes_;
  BoardState scratch_;
  SolveSummary& out_;
  WaveSpread spread_;
  std::vector<std::int32_t> empties_;
  std::vector<std::vector<std::int32_t>> weightOrders_;
  std::uint64_t multiplicity_ = 1;
  std::vector<std::int32_t> chosen_;
  std::vector<bool> used_;
  bool anyMargin_ = false;
  bool bestIsSlotOrder_ = false;
  std::int64_t bestWinMargin_ = 0;
};

}  // namespace

bool SolveSummary::WinningDropsInSlotOrder() const {
  for (std::size_t k = 0; k < winningDrops.size(); ++k)
    if (winningDrops[k].slot != static_cast<int>(k)) return false;
  return !winningDrops.empty();
}

SolveSummary LevelSolver::Solve(const BoardState& start, std::span<const std::int32_t> cubes) {
  SolveSummary out;
  out.cubes.assign(cubes.begin(), cubes.end());
  Enumerator(start, cubes, out).Run();
  return out;
}

SolveSummary LevelSolver::Solve(const LevelDefinition& level) {
  // The span passed on does not own the weights, so they need a named vector that outlives the
  // call.
  const std::vector<std::int32_t> cubes = level.TrayCubes();
  return Solve(level.MakeBoard(), cubes);
}

bool LevelSolver::Play(BoardState& board, std::span<const std::int32_t> cubes, std::span<const CubeDrop> drops) {
  std::vector<bool> used(cubes.size(), false);
  for (const CubeDrop& d : drops) {
    if (d.slot < 0 || static_cast<std::size_t>(d.slot) >= cubes.size() || used[d.slot]) return false;
    used[d.slot] = true;
    if (!board.Place(d.tile, cubes[static_cast<std::size_t>(d.slot)])) return false;
  }
  // Reached only when every drop was accepted. Fewer drops than cubes is no error; the spread then
  // runs with the remaining slots unplayed.
  WaveSpread().Run(board);
  return true;
}

std::string LevelSolver::FormatSlotOrder(std::span<const CubeDrop> drops) {
  std::string out;
  // Slots are not written, so only drops already in slot order survive a round trip through
  // ParseSlotOrder, which numbers them by position.
  for (const CubeDrop& d : drops) {
    if (!out.empty()) out += ';';
    out += std::to_string(d.tile.x) + "," + std::to_string(d.tile.y);
  }
  return out;
}

bool LevelSolver::ParseSlotOrder(std::string_view text, std::vector<CubeDrop>& drops, std::string& error) {
  drops.clear();
  auto parseInt = [](std::string_view s, std::int32_t& v) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "3x"; a number too large for int32 comes back as an error code.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
  };
  std::size_t start = 0;
  // The <= lets an empty part at the end be looked at, so empty text and a trailing ';' as in
  // "1,2;" are refused.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    const std::size_t comma = part.find(',');
    CubeDrop d{static_cast<int>(drops.size()), {}};
    if (comma == std::string_view::npos || !parseInt(part.substr(0, comma), d.tile.x) ||
        !parseInt(part.substr(comma + 1), d.tile.y)) {
      error = "bad tile '" + std::string(part) + "': expected X,Y";
      drops.clear();
      return false;
    }
    drops.push_back(d);
    if (end == text.size()) break;
    start = end + 1;
  }
  return true;
}

}  // namespace game
