// Spread throughput of the board rules against a bare breadth-first fill on a
// flat array, both on a 1024x1024 board with a few sources. The rule code must
// stay within half the speed of the bare fill; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/rules/BoardState.h"
#include "game/rules/WaveSpread.h"

namespace {

// Times two multi-source fills of the same square board and compares them. Both start from the
// sources in kSources, restore the starting board inside the timed loop, and credit kTiles items
// per iteration, so their rates differ only by time per fill. RatioReporter picks those rates out
// of the finished runs and divides them once the benchmarks are done.
constexpr int kSide = 1024;
constexpr int kTiles = kSide * kSide;

struct Source {
  int x, y;
  game::BlockType owner;
  int weight;
};
const Source kSources[] = {{0, 0, game::BlockType::RedEnemy, 3},
                           {kSide - 1, kSide - 1, game::BlockType::PinkEnemy, 1},
                           {kSide / 2, kSide / 3, game::BlockType::OrangeEnemy, 5},
                           {kSide / 4, kSide - 10, game::BlockType::Player, 2}};

game::BoardState MakeRuleBoard() {
  std::vector<game::TileSetup> tiles;
  tiles.reserve(kTiles);
  // Rows go in from the highest y down, x rising within a row, and the source lookup below relies
  // on that order: the source at (0, 0) lands at index 1023 * 1024 + 0 = 1047552, the start of the
  // last row.
  for (int y = kSide - 1; y >= 0; --y)
    for (int x = 0; x < kSide; ++x) tiles.push_back({{x, y}, game::BlockType::Null, 0});
  for (const Source& s : kSources) {
    game::TileSetup& t = tiles[static_cast<std::size_t>((kSide - 1 - s.y) * kSide + s.x)];
    t.owner = s.owner;
    t.weight = s.weight;
  }
  return game::BoardState(tiles);
}

void RuleSpread(benchmark::State& state) {
  const game::BoardState start = MakeRuleBoard();
  game::BoardState board = start;
  game::WaveSpread spread;
  for (auto _ : state) {
    // Run changes the board, so each iteration has to begin from the untouched start.
    board.ResetTo(start);
    const game::SpreadResult r = spread.Run(board);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(RuleSpread)->Unit(benchmark::kMillisecond);

// The yardstick: owner and weight arrays indexed y * side + x, a plain FIFO.
void PlainFill(benchmark::State& state) {
  std::vector<std::int8_t> startOwner(kTiles, -1);
  std::vector<std::int32_t> startWeight(kTiles, 0);
  std::vector<std::int32_t> sources;
  for (const Source& s : kSources) {
    const int i = s.y * kSide + s.x;
    startOwner[i] = static_cast<std::int8_t>(s.owner);
    startWeight[i] = s.weight;
    sources.push_back(i);
  }
  std::vector<std::int8_t> owner;
  std::vector<std::int32_t> weight;
  // A tile gets its owner before it is queued and owned tiles are skipped, so none enters twice
  // and kTiles slots are enough.
  std::vector<std::int32_t> queue(kTiles);
  for (auto _ : state) {
    owner = startOwner;
    weight = startWeight;
    std::size_t head = 0, tail = 0;
    for (std::int32_t s : sources) queue[tail++] = s;
    while (head < tail) {
      const std::int32_t t = queue[head++];
      const int x = t % kSide, y = t / kSide;
      // The x checks stop a step from wrapping into the next row: from t = 1023, t + 1 would be
      // (0, 1). Where two sources arrive at equal distance, queue order decides the owner.
      const std::int32_t around[4] = {y + 1 < kSide ? t + kSide : -1, x + 1 < kSide ? t + 1 : -1,
                                      y > 0 ? t - kSide : -1, x > 0 ? t - 1 : -1};
      for (std::int32_t n : around) {
        if (n < 0 || owner[n] != -1) continue;
        owner[n] = owner[t];
        weight[n] = weight[t] + 1;
        queue[tail++] = n;
      }
    }
    benchmark::DoNotOptimize(owner.data());
    benchmark::DoNotOptimize(weight.data());
  }
  state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(PlainFill)->Unit(benchmark::kMillisecond);

// Prints the rule/plain throughput ratio after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto it = r.counters.find("items_per_second");
      // The rate is filed under the exact benchmark name, and a later run of the same name
      // overwrites it.
      if (it != r.counters.end()) rates_[r.benchmark_name()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A filter may leave either benchmark out, in which case no ratio is printed.
    if (rates_.count("RuleSpread") && rates_.count("PlainFill") && rates_["PlainFill"] > 0)
      std::printf("rule spread / plain fill throughput: %.2fx (goal >= 0.5x)\n",
                  rates_["RuleSpread"] / rates_["PlainFill"]);
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
