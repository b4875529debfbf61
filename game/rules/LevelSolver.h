#pragma once
// Plays every way the tray's cubes can be dropped on a board and sums up how
// the level can end. Stateless; the summary is a plain value.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/rules/BoardState.h"
#include "game/rules/LevelDefinition.h"

namespace game {

// One cube dropped: tray slot and tile.
struct CubeDrop {
  int slot = 0;
  GridCoord tile;
};

struct SolveSummary {
  std::vector<std::int32_t> cubes;  // weight by tray slot
  int emptyTiles = 0;
  // Every choice of distinct empty tiles for the slots, times every order in
  // which the cubes can be dropped (the order decides the spread's source order).
  std::uint64_t placements = 0;
  std::uint64_t wins = 0;
  std::uint64_t slotOrderWins = 0;  // wins among placements dropped slot 0 first, then 1, ...
  // Ends level with the best opponent, decided by the tie-break alone.
  std::uint64_t tieWins = 0;
  std::uint64_t tieLosses = 0;
  std::uint64_t stuck = 0;
  std::uint64_t fullBeforeSpread = 0;
  std::int64_t bestMargin = 0;  // greatest (player total - best opponent total); valid when placements > 0
  // The winning drop sequence with the greatest margin, preferring ones in slot
  // order so that dropping the tray left to right reproduces it; empty if none.
  std::vector<CubeDrop> winningDrops;
  // The board was too large to play out within LevelSolver::kBudget; nothing
  // above was counted. placementsToPlay says how many it would have taken.
  bool gaveUp = false;
  std::uint64_t placementsToPlay = 0;

  bool CanWin() const { return wins > 0; }
  double WinShare() const {
    return placements == 0 ? 0.0 : static_cast<double>(wins) / static_cast<double>(placements);
  }
  // Share of the wins that are ties (0 when nothing wins).
  double TieShare() const { return wins == 0 ? 0.0 : static_cast<double>(tieWins) / static_cast<double>(wins); }
  bool WinningDropsInSlotOrder() const;
};

class LevelSolver {
 public:
  // Work the solver takes on, in placements times tiles (each placement
  // spreads over the whole board): about ten times the largest shipped level,
  // a few seconds. Larger boards are given up on, and the summary says so.
  static constexpr std::uint64_t kBudget = 150'000'000;

  static SolveSummary Solve(const BoardState& start, std::span<const std::int32_t> cubes);
  static SolveSummary Solve(const LevelDefinition& level);

  // Plays one drop sequence to its end; false (the board partly placed) when a
  // drop is refused or names a slot that is missing or already used.
  static bool Play(BoardState& board, std::span<const std::int32_t> cubes, std::span<const CubeDrop> drops);

  // "X,Y;X,Y": the tiles of slots 0, 1, ... dropped in slot order.
  static std::string FormatSlotOrder(std::span<const CubeDrop> drops);
  // Parses the same form; false (and `error` set) on bad text.
  static bool ParseSlotOrder(std::string_view text, std::vector<CubeDrop>& drops, std::string& error);
};

}  // namespace game
