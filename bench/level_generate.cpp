// The level generator's speed: boards proposed and kept per second, on one
// thread, for a one-move chapter and a three-move one (whose solves dominate).
#include <benchmark/benchmark.h>

#include "tools/level_tool/LevelGenerator.h"

namespace {

game::GeneratorSettings OneMove() {
  game::GeneratorSettings s;
  s.columns = {5, 6};
  s.rows = {6, 8};
  s.rivals = {2, 3};
  s.walls = {1, 2};
  s.mirror = true;
  s.rivalWeight = {1, 6};
  s.cubes = {1, 6};
  s.shareMin = 0.04;
  s.shareMax = 0.35;
  return s;
}

game::GeneratorSettings ThreeMoves() {
  game::GeneratorSettings s;
  s.columns = {5, 6};
  s.rows = {5, 6};
  s.rivals = {2, 3};
  s.moves = {3, 3};
  s.holes = {2, 8};
  s.rivalWeight = {2, 9};
  s.cubes = {1, 3};
  s.shareMin = 0.01;
  s.shareMax = 0.20;
  return s;
}

void Generate(benchmark::State& state, game::GeneratorSettings settings) {
  settings.jobs = 1;
  settings.count = 1 << 30;  // run to the proposal budget
  settings.maxProposals = static_cast<std::uint64_t>(state.range(0));
  std::uint64_t proposed = 0, kept = 0;
  for (auto _ : state) {
    const game::GeneratorRun run = game::LevelGenerator(settings).Run();
    proposed += run.proposed;
    kept += run.kept.size();
    ++settings.seed;
  }
  state.counters["proposed/s"] = benchmark::Counter(static_cast<double>(proposed), benchmark::Counter::kIsRate);
  state.counters["kept/s"] = benchmark::Counter(static_cast<double>(kept), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(Generate, OneMoveWalls, OneMove())->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generate, ThreeMoves, ThreeMoves())->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
