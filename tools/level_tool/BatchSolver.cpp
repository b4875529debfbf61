#include "tools/level_tool/BatchSolver.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace game {

int BatchSolver::DefaultJobs() {
  const unsigned hw = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
  // thread.
  return std::clamp(static_cast<int>(hw), 1, kMaxDefaultJobs);
}

std::uint64_t BatchSolver::PlacementCount(const LevelDefinition& level) {
  int empty = 0;
  for (const TileSetup& t : level.tiles)
    if (t.owner == BlockType::Null) ++empty;
  const std::vector<std::int32_t> cubes = level.TrayCubes();
  std::uint64_t n = 1;
  for (std::size_t k = 0; k < cubes.size(); ++k)
    n *= static_cast<std::uint64_t>(std::max(0, empty - static_cast<int>(k)));
  for (std::size_t k = 2; k <= cubes.size(); ++k) n *= k;
  return n;
}

std::vector<SolveSummary> BatchSolver::SolveAll(std::span<const LevelDefinition> levels, int jobs) {
  std::vector<SolveSummary> out(levels.size());
  // Longest first, so one big board started last does not hold up the end.
  std::vector<std::size_t> order(levels.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::uint64_t> cost(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) cost[i] = PlacementCount(levels[i]);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });

  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each rank to one thread, so no two threads write the same element
    // and out needs no lock.
    for (std::size_t k = next++; k < order.size(); k = next++) out[order[k]] = LevelSolver::Solve(levels[order[k]]);
  };
  const int threads = std::min<int>(jobs > 0 ? jobs : DefaultJobs(), static_cast<int>(levels.size()));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return out;
}

}  // namespace game
