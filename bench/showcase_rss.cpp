// Peak resident memory of the showcase scene over a second of frames (cubeflood
// --showcase --offscreen --frames 60) and of the game through its splash and
// four seconds of level 1 (--frames 300), minus that of bench_empty_window,
// each started from here and reaped with the kernel's high-water mark.
//   bench_showcase_rss [--runs N]   (default 5)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/ChildProcess.h"

namespace {

constexpr int kDefaultRuns = 5;
constexpr const char* kFrames = "60";  // one second of the scene: the confetti has fired
constexpr const char* kLevelFrames = "300";
constexpr double kGoalMb = 30.0;
constexpr double kKbPerMb = 1024.0;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Peak RSS in MB of each run, or empty when a run fails.
std::vector<double> PeakRss(const std::vector<std::string>& argv, const char* marker, int runs) {
  std::vector<double> mb;
  for (int i = 0; i < runs; ++i) {
    const bench::ChildRun run = bench::ChildProcess::Run(argv, marker);
    if (!run.started || !run.markerSeen || run.exitCode != 0) {
      std::fprintf(stderr, "showcase_rss: %s failed (exit %d); its output:\n%s\n", argv[0].c_str(), run.exitCode,
                   run.output.c_str());
      return {};
    }
    mb.push_back(double(run.peakRssKb) / kKbPerMb);
  }
  return mb;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = kDefaultRuns;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_showcase_rss [--runs N]\n");
      return 1;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("CUBEFLOOD_REPORT_FIRST_PRESENT", "1", 1);
  const std::string dir = bench::ChildProcess::OwnFolder();
  std::string dataDir = (std::filesystem::temp_directory_path() / "cubeflood-rss-XXXXXX").string();
  if (!mkdtemp(dataDir.data())) {
    std::perror("showcase_rss: temporary data folder");
    return 1;
  }
  const std::vector<double> empty = PeakRss({dir + "/bench_empty_window"}, "empty_window: first frame presented", runs);
  const std::vector<double> showcase = PeakRss(
      {dir + "/cubeflood", "--showcase", "--offscreen", "--frames", kFrames, "--seed", "1", "--data-dir", dataDir},
      "window: first frame presented", runs);
  const std::vector<double> level =
      PeakRss({dir + "/cubeflood", "--offscreen", "--frames", kLevelFrames, "--seed", "1", "--data-dir", dataDir},
              "window: first frame presented", runs);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  if (empty.empty() || showcase.empty() || level.empty()) return 1;

  std::printf(
      "%d runs each: empty window %.1f MB, showcase (%s frames) %.1f MB, level 1 (%s frames) %.1f MB peak RSS "
      "(medians)\n",
      runs, Median(empty), kFrames, Median(showcase), kLevelFrames, Median(level));
  for (const auto& [what, mb] : {std::pair{"showcase", &showcase}, std::pair{"level 1", &level}}) {
    const double difference = Median(*mb) - Median(empty);
    std::printf("%-9s peak RSS difference %.1f MB (goal under %.0f MB: %s)\n", what, difference, kGoalMb,
                difference < kGoalMb ? "met" : "missed");
  }
  return 0;
}
