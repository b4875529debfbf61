// The hint's search over every shipped level at its start, with the tray as
// it is and with every extra cube the upgrade can add (the most work a hint
// can take). Reports the slowest whole search (wall time and frames at the
// game's per-frame budget), the slowest slice and the slowest single chunk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/rules/HintSearch.h"
#include "game/rules/LevelLoader.h"
#include "game/ui/HintPanel.h"

namespace {

struct Case {
  std::string file;
  game::BoardState board;
  std::vector<std::int32_t> cubes;
};

std::vector<Case> HintCases() {
  const std::filesystem::path dir = std::filesystem::path(CUBEFLOOD_DEFAULT_ASSET_DIR) / "Levels";
  std::vector<Case> cases;
  std::ifstream list(dir / "levels.txt");
  for (std::string name; std::getline(list, name);) {
    if (name.empty() || name[0] == '#') continue;
    game::LevelLoadResult r = game::LevelLoader::LoadFile(dir / name);
    if (!r.level) continue;
    // The extra-cube upgrade adds slots up to three, while the level has weights for them.
    const int most = std::min<int>(3, static_cast<int>(r.level->values.size()));
    for (int n = r.level->moves; n <= most; ++n)
      cases.push_back({name + " x" + std::to_string(n),
                       r.level->MakeBoard(),
                       {r.level->values.begin(), r.level->values.begin() + n}});
  }
  return cases;
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every case once, sliced as the game slices it: the slowest whole search and slice.
void HintWorstCase(benchmark::State& state) {
  const std::vector<Case> cases = HintCases();
  if (cases.empty()) {
    state.SkipWithError("no shipped levels found");
    return;
  }
  double worstWhole = 0, worstSlice = 0, worstFrames = 0, worstChunk = 0;
  std::string worstFile;
  for (auto _ : state) {
    for (const Case& c : cases) {
      game::HintSearch search(c.board, c.cubes);
      const auto begin = Clock::now();
      int frames = 0;
      for (bool done = false; !done; ++frames) {
        const auto s = Clock::now();
        done = search.StepFor(game::HintPanel::kSliceBudget, game::HintPanel::kWorkChunk);
        worstSlice = std::max(worstSlice, Ms(Clock::now() - s));
      }
      const double whole = Ms(Clock::now() - begin);
      // One chunk alone: what a slice can overrun its budget by.
      game::HintSearch probe(c.board, c.cubes);
      const auto s = Clock::now();
      probe.Step(game::HintPanel::kWorkChunk);
      worstChunk = std::max(worstChunk, Ms(Clock::now() - s));
      benchmark::DoNotOptimize(search.Answer());
      if (whole > worstWhole) {
        worstWhole = whole;
        worstFile = c.file;
        worstFrames = frames;
      }
    }
  }
  state.SetLabel("slowest: " + worstFile);
  state.counters["cases"] = static_cast<double>(cases.size());
  state.counters["worst_ms"] = worstWhole;
  state.counters["worst_frames"] = worstFrames;
  state.counters["worst_slice_ms"] = worstSlice;
  state.counters["worst_chunk_ms"] = worstChunk;
}
BENCHMARK(HintWorstCase)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
