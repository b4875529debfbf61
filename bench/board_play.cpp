// Headless full play of a large board through the real game scene: the level
// is built, the player's three cubes are dragged onto it, the board floods and
// the resolution runs until the outcome is decided. Reports the CPU time of the
// whole play, the worst frame and the tween pool's figures. The cost should
// grow with the tile count: a 200 x 200 board about four times a 100 x 100 one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/content/GameScenes.h"
#include "game/core/LevelAssetCreate.h"
#include "game/diagnostics/HeadlessPlay.h"
#include "game/rules/LevelLoader.h"

namespace {

constexpr int kSmallSide = 100;
constexpr int kLargeSide = 200;
// CPU of the large board over the small one if cost follows the tile count: 200 x 200 / (100 x
// 100) = 4.
constexpr double kGoalRatio = 4.0;
constexpr double kGoalTolerance = 0.3;
// Caps one play, so a board whose outcome is never decided ends in an error instead of looping
// forever.
constexpr int kMaxFrames = 500000;  // the resolution alone takes 0.02 s a tile

// CPU time of the calling thread alone: time spent waiting, or work done by other threads, is not
// in it.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Four opponents spread over the board, the player's cubes near the middle.
std::string BoardText(int side) {
  // The quarter points, in integer division: side 100 puts them at (25, 25), (75, 25), (25, 75)
  // and (75, 75).
  std::map<std::pair<int, int>, std::string> owned{{{side / 4, side / 4}, "R1"},
                                                   {{3 * side / 4, side / 4}, "P2"},
                                                   {{side / 4, 3 * side / 4}, "O1"},
                                                   {{3 * side / 4, 3 * side / 4}, "V2"}};
  std::string text = "moves 3\nvalues 1 2 3\ngrid\n";
  // Three characters a tile is an upper bound for the grid, since an owned tile takes two and a
  // separator. At side 100 the text needs about 20,030 of the 30,000 reserved.
  text.reserve(static_cast<size_t>(side * side * 3));
  // Rows are written from the highest y down, so the first grid line is y = side - 1.
  for (int y = side - 1; y >= 0; --y) {
    for (int x = 0; x < side; ++x) {
      auto it = owned.find({x, y});
      text += it == owned.end() ? "." : it->second;
      text += x + 1 < side ? ' ' : '\n';
    }
  }
  return text;
}

// Target cells in cube order: entry i is where cube i is dragged. Side 100 gives (50, 50), (47,
// 55) and (57, 48), all distinct and clear of the opponents' quarter points.
std::vector<game::GridCoord> Drops(int side) {
  return {{side / 2, side / 2}, {side / 2 - 3, side / 2 + 5}, {side / 2 + 7, side / 2 - 2}};
}

struct Figures {
  double cpuSeconds = 0;    // whole play: building, drags, flood, resolution
  double buildSeconds = 0;  // the frame that builds the level
  double worstFrameSeconds = 0;
  double worstPlayFrameSeconds = 0;  // the build frame left out
  // The drags step inside HeadlessPlay::DragCube, so only their mean is known.
  double dragFrameSeconds = 0;
  // Counts the build, drag, settle and resolution frames; the drag frames enter this count but
  // neither of the worst-frame figures.
  int frames = 0;
  double gameSeconds = 0;
  engine::TweenPoolStats pool;
};

// Filled by BoardPlay and read by main after the benchmarks have run, keyed by side. A play that
// was skipped with an error leaves no entry.
std::map<int, Figures> results;

void BoardPlay(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  engine::Log::SetQuiet(true);
  const std::string text = BoardText(side);
  // Parsed once, ahead of the timed loop, so reading the text is not charged to the play.
  game::LevelLoadResult loaded = game::LevelLoader::Parse(text, "board.txt");
  if (!loaded.level) {
    state.SkipWithError(loaded.errors.at(0).ToString().c_str());
    return;
  }
  for (auto _ : state) {
    Figures f;
    const double start = ThreadCpuSeconds();
    auto harness = std::make_unique<engine::HeadlessHarness>();
    engine::HeadlessHarness& h = *harness;
    game::LevelAssetCreate::Load()->UseSingleLevel(*loaded.level);
    game::GameScenes::Register(h.GetRuntime().Scenes());
    h.GetRuntime().Scenes().LoadScene(game::GameScenes::kGame);
    h.GetRuntime().Scenes().ApplyPendingLoad(h.GetRuntime().GetWorld());
    // Steps one frame and returns its CPU seconds, also updating the worst frame and the frame
    // count. Frames stepped any other way have to be added by hand, as the drags' are below.
    auto timedStep = [&] {
      const double t0 = ThreadCpuSeconds();
      h.Step();
      const double dt = ThreadCpuSeconds() - t0;
      f.worstFrameSeconds = std::max(f.worstFrameSeconds, dt);
      ++f.frames;
      return dt;
    };
    f.buildSeconds = timedStep();
    // The build frame has just set this maximum. Clearing it lets the later frames find their own
    // worst; the two are joined again once the play is over.
    f.worstFrameSeconds = 0;

    const std::vector<game::GridCoord> drops = Drops(side);
    double dragSeconds = 0;
    int dragFrames = 0;
    for (size_t i = 0; i < drops.size(); ++i) {
      std::string error;
      const double t0 = ThreadCpuSeconds();
      // DragCube steps the harness itself, so the number of frames it took is the difference of
      // the engine's frame counter.
      const auto framesBefore = engine::Time::FrameCount();
      if (!game::HeadlessPlay::DragCube(h, static_cast<int>(i), drops[i], error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      dragSeconds += ThreadCpuSeconds() - t0;
      dragFrames += static_cast<int>(engine::Time::FrameCount() - framesBefore);
      // The wait runs on the engine's unscaled clock, which moves on as the loop steps frames, and
      // not on wall time.
      const double settleEnd = engine::Time::UnscaledNow() + game::HeadlessPlay::kSettleSeconds;
      while (engine::Time::UnscaledNow() < settleEnd) timedStep();
    }
    // Added before the resolution loop, whose kMaxFrames limit applies to the frames of the whole
    // play.
    f.frames += dragFrames;
    f.dragFrameSeconds = dragFrames > 0 ? dragSeconds / dragFrames : 0;
    game::BlockGrid& grid = *game::BlockGrid::instance;
    // The level grants 3 moves and three cubes were dropped, so a count other than zero here means
    // that a drop did not take. The figures would then describe a different play, so the run is
    // abandoned.
    if (grid.Round().movementCount != 0) {
      state.SkipWithError("a drop was refused");
      return;
    }
    while (grid.Times().outcome < 0 && f.frames < kMaxFrames) timedStep();
    // Read before the harness is torn down, so the total covers set-up through to the outcome.
    f.cpuSeconds = ThreadCpuSeconds() - start;
    f.worstPlayFrameSeconds = f.worstFrameSeconds;
    // With a build frame of 80 ms and a worst later frame of 5 ms, this becomes 80 while
    // worstPlayFrameSeconds stays 5.
    f.worstFrameSeconds = std::max(f.worstPlayFrameSeconds, f.buildSeconds);
    if (grid.Times().outcome < 0) {
      state.SkipWithError("the outcome was never decided");
      return;
    }
    // The outcome field is negative until decided and then holds a game time, which is why it
    // serves as both the loop's test and a figure.
    f.gameSeconds = grid.Times().outcome;
    // Copied out now because the tween manager is reached through the harness, which is destroyed
    // just below.
    f.pool = h.GetRuntime().Tweens().Stats();

    state.PauseTiming();
    harness.reset();  // tearing down 2 x side^2 objects is not part of the play
    state.ResumeTiming();

    state.counters["tiles"] = side * side;
    state.counters["frames"] = f.frames;
    state.counters["game_s"] = f.gameSeconds;
    state.counters["build_ms"] = f.buildSeconds * 1e3;
    state.counters["worst_frame_ms"] = f.worstFrameSeconds * 1e3;
    state.counters["worst_play_frame_ms"] = f.worstPlayFrameSeconds * 1e3;
    state.counters["drag_frame_ms"] = f.dragFrameSeconds * 1e3;
    state.counters["peak_tweens"] = f.pool.peakTweens;
    state.counters["tween_growths"] = f.pool.tweenGrowths;
    results[side] = f;
  }
}
// One iteration is one complete play on a fresh harness; without the fixed count the library would
// choose how many to run.
BENCHMARK(BoardPlay)->Arg(kSmallSide)->Arg(kLargeSide)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [side, f] : results)
    std::printf(
        "%dx%d: total CPU %.2f s, worst frame %.1f ms (build frame %.1f ms, worst after it %.1f ms, "
        "mean drag frame %.2f ms), %d frames, outcome at %.1f game s, tweens peak %u (reserve %u, grew %u times)\n",
        side, side, f.cpuSeconds, f.worstFrameSeconds * 1e3, f.buildSeconds * 1e3, f.worstPlayFrameSeconds * 1e3,
        f.dragFrameSeconds * 1e3, f.frames, f.gameSeconds, f.pool.peakTweens, f.pool.reservedTweens,
        f.pool.tweenGrowths);
  auto small = results.find(kSmallSide), large = results.find(kLargeSide);
  if (small != results.end() && large != results.end() && small->second.cpuSeconds > 0) {
    const double ratio = large->second.cpuSeconds / small->second.cpuSeconds;
    const bool linear = ratio >= kGoalRatio * (1 - kGoalTolerance) && ratio <= kGoalRatio * (1 + kGoalTolerance);
    std::printf("200x200 / 100x100 CPU ratio: %.2f (linear growth is %.1f +/- %.0f%%): %s\n", ratio, kGoalRatio,
                kGoalTolerance * 100, linear ? "linear" : "NOT linear");
  }
  return 0;
}
