// Per-frame cost of our tween manager against tweeny on the same workload
// (N live float tweens, ease-out-quad, each writing its value into a float array
// every step), and the heap allocations a steady-state frame makes.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr float kFrameSeconds = 0.016f;
constexpr uint32_t kFrameMillis = 16;  // tweeny steps in whole milliseconds
constexpr int kReservedTweens = 1000;
constexpr int kReservedSequences = 200;
constexpr int kDurationSpreadMillis = 2500;
constexpr int kShortestMillis = 500;
constexpr int kSteadyStateTweens = 1000;
constexpr int kWarmUpFrames = 600;    // every endless tween has wrapped at least once
constexpr int kCountedFrames = 3000;  // long enough for every one-shot to restart several times
// In the allocation check, one tween in this many is a one-shot that re-creates itself.
constexpr int kOneShotEvery = 10;

int DurationMillis(int i) { return kShortestMillis + (i * 7919) % kDurationSpreadMillis; }

// Endless restart loops keep the tween count constant however long the benchmark runs.
void OurTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<size_t>(count), 0.0f);
  engine::TweenManager manager;
  manager.SetCapacity(count > kReservedTweens ? count : kReservedTweens, kReservedSequences);
  for (int i = 0; i < count; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    manager.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationMillis(i) / 1000.0f).SetLoops(-1);
  }
  for (int f = 0; f < kWarmUpFrames; ++f) manager.Update(kFrameSeconds, kFrameSeconds);
  bench::AllocationMeter allocations;
  for (int f = 0; f < kCountedFrames; ++f) manager.Update(kFrameSeconds, kFrameSeconds);
  const uint64_t counted = allocations.Count();
  for (auto _ : state) {
    manager.Update(kFrameSeconds, kFrameSeconds);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = count;
  state.counters["allocs_per_frame"] = static_cast<double>(counted) / kCountedFrames;
  state.counters["pool_growths"] = manager.Stats().tweenGrowths;
}

void TweenyTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<size_t>(count), 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(DurationMillis(i)).via(tweeny::easing::quadraticOut));
  auto frame = [&] {
    for (size_t i = 0; i < tweens.size(); ++i) {
      tweeny::tween<float>& t = tweens[i];
      values[i] = t.step(kFrameMillis);
      if (t.progress() >= 1.0f) t.seek(0.0f);
    }
  };
  for (int f = 0; f < kWarmUpFrames; ++f) frame();
  bench::AllocationMeter allocations;
  for (int f = 0; f < kCountedFrames; ++f) frame();
  const uint64_t counted = allocations.Count();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = count;
  state.counters["allocs_per_frame"] = static_cast<double>(counted) / kCountedFrames;
}

// The steady-state allocation check: a game-like frame with 1,000 live tweens,
// some of them one-shots whose completion starts the next one (creation and
// reclaiming included). Add other per-frame systems here to check them too.
void SteadyStateFrameAllocations(benchmark::State& state) {
  std::vector<float> values(kSteadyStateTweens, 0.0f);
  engine::TweenManager manager;
  manager.SetCapacity(kReservedTweens + kReservedTweens / 4, kReservedSequences);
  struct Restarter {
    engine::TweenManager* manager;
    float* value;
    float seconds;
    void operator()() const {
      Restarter again = *this;
      manager->To([v = value] { return *v; }, [v = value](float x) { *v = x; }, *value > 0.5f ? 0.0f : 1.0f, seconds)
          .SetEase(engine::Ease::OutBack)
          .OnComplete(again);
    }
  };
  for (int i = 0; i < kSteadyStateTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    const float seconds = DurationMillis(i) / 1000.0f;
    if (i % kOneShotEvery == 0)
      Restarter{&manager, v, seconds}();
    else
      manager.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, seconds).SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (int f = 0; f < kWarmUpFrames; ++f) manager.Update(kFrameSeconds, kFrameSeconds);
  // Counted over a fixed window of frames, away from the benchmark's own bookkeeping.
  bench::AllocationMeter allocations;
  for (int f = 0; f < kCountedFrames; ++f) manager.Update(kFrameSeconds, kFrameSeconds);
  const uint64_t counted = allocations.Count();
  for (auto _ : state) {
    manager.Update(kFrameSeconds, kFrameSeconds);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["allocs_per_frame"] = static_cast<double>(counted) / kCountedFrames;
  state.counters["allocs_in_window"] = static_cast<double>(counted);
  state.counters["pool_growths"] = manager.Stats().tweenGrowths;
  state.counters["live_tweens"] = manager.ActiveTweenCount();
}

BENCHMARK(OurTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenyTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SteadyStateFrameAllocations)->Unit(benchmark::kMicrosecond);

// Prints the console table, then our cost per tween as a share of tweeny's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      auto tweens = run.counters.find("tweens");
      if (tweens == run.counters.end()) continue;
      const double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      const int n = static_cast<int>(tweens->second.value);
      const double perTween = ns / n;
      const bool ours = run.run_name.function_name == "OurTweens";
      if (median) {
        (ours ? oursMedian_ : theirsMedian_)[n] = perTween;
      } else {
        // Without repetitions, the least time seen: on a shared machine noise only adds.
        auto& best = ours ? ours_ : theirs_;
        auto it = best.find(n);
        if (it == best.end() || perTween < it->second) best[n] = perTween;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // Medians over the repetitions when there are any.
    for (const auto& [n, v] : oursMedian_) ours_[n] = v;
    for (const auto& [n, v] : theirsMedian_) theirs_[n] = v;
    for (const auto& [n, ourNs] : ours_) {
      auto theirs = theirs_.find(n);
      if (theirs == theirs_.end()) continue;
      std::printf("%6d tweens: ours %.2f ns/tween, tweeny %.2f ns/tween, ratio %.2f (goal <= 0.50)\n", n, ourNs,
                  theirs->second, ourNs / theirs->second);
    }
  }

 private:
  std::map<int, double> ours_;
  std::map<int, double> theirs_;
  std::map<int, double> oursMedian_;
  std::map<int, double> theirsMedian_;
};

}  // namespace

int main(int argc, char** argv) {
  // Unless told otherwise, repeat interleaved so both libraries see the same machine noise.
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).starts_with("--benchmark_repetitions")) repetitionsGiven = true;
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (!repetitionsGiven) {
    args.push_back(repetitions);
    args.push_back(interleave);
  }
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
