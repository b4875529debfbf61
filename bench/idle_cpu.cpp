// CPU the game burns on a level while the player touches nothing, as a share
// of one core: the game is run offscreen, paced like a 60 Hz display
// (--paced), for a short and a long number of frames, and the difference in
// CPU time (every thread, the rasteriser's included) over the difference in
// wall time is the steady cost of the frames in between, past the start and
// the level's opening animations.
//   level 5: nothing moves (goal at most 5 %)
//   level 1: only the tutorial hand moves over the board (goal at most 25 %)
//   bench_idle_cpu [--runs N] [--game PATH [--unpaced]]   (default 3 runs)
// --game measures another build of the game; --unpaced drops --paced for a
// build that has no pacing (it then runs as its own loop does).
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "engine/core/Log.h"
#include "engine/services/SqlitePreferences.h"

namespace {

constexpr int kDefaultRuns = 3;
constexpr int kSettleFrames = 240;  // the splash, the level's build and its opening moves
constexpr int kMeasuredFrames = 300;  // five seconds at 60 Hz

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Case {
  const char* what;
  int level;
  double goalPercent;
};

// The frames the game reports having presented, from its last log line.
int Presented(const std::string& output) {
  const size_t at = output.rfind("frames: ");
  return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 8);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = kDefaultRuns;
  std::string gamePath = bench::ChildProcess::OwnFolder() + "/cubeflood";
  bool paced = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
      gamePath = argv[++i];
    } else if (std::strcmp(argv[i], "--unpaced") == 0) {
      paced = false;
    } else {
      std::fprintf(stderr, "usage: bench_idle_cpu [--runs N] [--game PATH [--unpaced]]\n");
      return 1;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Log::SetQuiet(true);
  const Case cases[] = {{"level 5, nothing moving", 5, 5.0}, {"level 1, tutorial hand", 1, 25.0}};
  std::printf("%d runs each of %s, %d frames measured after %d, %s, SDL_VIDEODRIVER=%s\n", runs, gamePath.c_str(),
              kMeasuredFrames, kSettleFrames, paced ? "paced to 60 Hz" : "unpaced", std::getenv("SDL_VIDEODRIVER"));
  for (const Case& c : cases) {
    std::vector<double> percent, redrawn;
    for (int r = 0; r < runs; ++r) {
      bench::ChildRun shortRun, longRun;
      for (int frames : {kSettleFrames, kSettleFrames + kMeasuredFrames}) {
        // A fresh data folder that starts on the case's level.
        std::string dataDir = (std::filesystem::temp_directory_path() / "cubeflood-idle-XXXXXX").string();
        if (!mkdtemp(dataDir.data())) {
          std::perror("idle_cpu: temporary data folder");
          return 1;
        }
        {
          engine::SqlitePreferences prefs(dataDir + "/" + engine::SqlitePreferences::kFileName);
          prefs.SetInt("level", c.level);
        }
        std::vector<std::string> args = {gamePath, "--offscreen", "--frames", std::to_string(frames), "--seed", "1",
                                         "--data-dir", dataDir};
        if (paced) args.push_back("--paced");
        const bench::ChildRun run = bench::ChildProcess::Run(args, "frames: ");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        if (!run.started || run.exitCode != 0) {
          std::fprintf(stderr, "idle_cpu: the game failed (exit %d); its output:\n%s\n", run.exitCode,
                       run.output.c_str());
          return 1;
        }
        (frames == kSettleFrames ? shortRun : longRun) = run;
      }
      const double wall = longRun.exitMs - shortRun.exitMs;
      percent.push_back(100.0 * (longRun.cpuMs - shortRun.cpuMs) / std::max(1.0, wall));
      redrawn.push_back(Presented(longRun.output) - Presented(shortRun.output));
    }
    const double p = Median(percent);
    std::printf("%-26s %6.1f %% of one core (median; %.1f .. %.1f), %4.0f of %d frames drawn (goal at most %.0f %%: %s)\n",
                c.what, p, *std::min_element(percent.begin(), percent.end()),
                *std::max_element(percent.begin(), percent.end()), Median(redrawn), kMeasuredFrames, c.goalPercent,
                p <= c.goalPercent ? "met" : "missed");
  }
  return 0;
}
