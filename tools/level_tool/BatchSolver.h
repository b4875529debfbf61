#pragma once
// Solves many levels at once on worker threads. Each level is solved whole by
// one thread with LevelSolver, so every summary equals LevelSolver::Solve's.
#include <cstdint>
#include <span>
#include <vector>

#include "game/rules/LevelDefinition.h"
#include "game/rules/LevelSolver.h"

namespace game {

class BatchSolver {
 public:
  // Threads to use when none are asked for: the machine's, capped so a shared
  // machine is not swamped.
  static constexpr int kMaxDefaultJobs = 8;
  static int DefaultJobs();

  // Summaries in the order of `levels`; jobs <= 0 means DefaultJobs().
  static std::vector<SolveSummary> SolveAll(std::span<const LevelDefinition> levels, int jobs = 0);

  // Placements the solver will play: ordered choices of tiles times weight orders.
  // Used to start the longest solves first.
  static std::uint64_t PlacementCount(const LevelDefinition& level);
};

}  // namespace game
