// The level tool's solve over every shipped level: one pass is what the
// shipped-level test and a designer's "solve all" cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/rules/LevelLoader.h"
#include "game/rules/LevelSolver.h"

namespace {

// Keeps the list file's order. A level that fails to load is left out without a message, so the
// "levels" counter tells how many were really solved.
std::vector<game::LevelDefinition> ShippedLevels() {
  const std::filesystem::path dir = std::filesystem::path(CUBEFLOOD_DEFAULT_ASSET_DIR) / "Levels";
  std::vector<game::LevelDefinition> levels;
  // If the list cannot be opened, the loop reads nothing and the empty result makes the benchmark
  // report an error.
  std::ifstream list(dir / "levels.txt");
  for (std::string name; std::getline(list, name);) {
    if (name.empty() || name[0] == '#') continue;  // chapter lines
    game::LevelLoadResult r = game::LevelLoader::LoadFile(dir / name);
    if (r.level) levels.push_back(std::move(*r.level));
  }
  return levels;
}

void SolveAllLevels(benchmark::State& state) {
  const std::vector<game::LevelDefinition> levels = ShippedLevels();
  if (levels.empty()) {
    state.SkipWithError("no shipped levels found");
    return;
  }
  // Summed over all passes, as the rate counter below divides the total by the measured time.
  std::uint64_t placements = 0;
  for (auto _ : state) {
    for (const game::LevelDefinition& level : levels) {
      const game::SolveSummary s = game::LevelSolver::Solve(level);
      placements += s.placements;
      // Uses the result, so the compiler cannot drop the solve as dead work.
      benchmark::DoNotOptimize(s.wins);
    }
  }
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["placements/s"] = benchmark::Counter(static_cast<double>(placements), benchmark::Counter::kIsRate);
}
BENCHMARK(SolveAllLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
