// Launch to first presented frame against bench_empty_window (a bare SDL2 +
// GLES3 window that clears and presents once): the game's splash (cubeflood
// --offscreen --frames 1), the showcase scene, and the first frame of level 1,
// the first that takes the player's input (the splash's wait runs in
// fixed 1/60 s offscreen steps). All are started from here in turns, timed
// from just before the fork to the line each prints when that frame is
// presented and finished. Prints the medians, their ratios and the peak RSS,
// both when the marker arrives (the child is held still to read it) and over
// the whole run, and the RSS over the same window drawing one triangle (bench_empty_window
// --draw): what the GL driver takes for drawing anything at all. Level 1 is
// timed to the game's "level accepts input", the moment a tap would count.
//   bench_startup_probe [--runs N] [--game PATH]...   (N >= 11, default 11)
// Each --game is measured in the same turns (default: the sibling cubeflood).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"

namespace {

constexpr int kMinRuns = 11;
constexpr double kFirstFrameGoal = 1.3;
constexpr double kLevelInputGoal = 2.0;
constexpr double kFirstFrameRssGoalMb = 24.0;
constexpr double kRssOverTriangleGoalMb = 24.0;
constexpr double kKbPerMb = 1024.0;
constexpr const char* kGameMarker = "window: first frame presented";
constexpr const char* kLevelMarker = "game: level accepts input";
constexpr const char* kEmptyMarker = "empty_window: first frame presented";
constexpr const char* kLevelFrames = "120";  // the splash's 0.8 s, the level's build and a few of its frames

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Program {
  const char* name;
  std::vector<std::string> argv;
  const char* marker;
  double goal = 0.0;       // ratio to the empty window; 0: none
  double rssGoalMb = 0.0;  // peak RSS at the marker over the empty window's; 0: none
  std::vector<double> firstFrameMs = {}, exitMs = {}, rssMb = {}, markerRssMb = {};

  bool RunOnce(bool record) {
    const bench::ChildRun run = bench::ChildProcess::Run(argv, marker);
    if (!run.started || !run.markerSeen || run.exitCode != 0) {
      std::fprintf(stderr, "startup_probe: %s %s (exit %d); its output:\n%s\n", name,
                   !run.started      ? "did not start"
                   : !run.markerSeen ? "never presented a frame"
                                     : "failed",
                   run.exitCode, run.output.c_str());
      return false;
    }
    if (record) {
      firstFrameMs.push_back(run.markerMs);
      exitMs.push_back(run.exitMs);
      rssMb.push_back(double(run.peakRssKb) / kKbPerMb);
      markerRssMb.push_back(double(run.peakRssAtMarkerKb) / kKbPerMb);
    }
    return true;
  }

  void Print() const {
    const auto [lo, hi] = std::minmax_element(firstFrameMs.begin(), firstFrameMs.end());
    std::printf(
        "%-18s marker %7.1f ms median (%.1f .. %.1f), exit %7.1f ms, peak RSS %6.1f MB at the marker, %6.1f MB by the "
        "exit\n",
        name, Median(firstFrameMs), *lo, *hi, Median(exitMs), Median(markerRssMb), Median(rssMb));
  }

  void PrintRatio(const Program& floor) const {
    const double ratio = Median(firstFrameMs) / Median(floor.firstFrameMs);
    std::printf("%-18s %.2fx the empty window", name, ratio);
    if (goal > 0) std::printf(" (goal at most %.1fx: %s)", goal, ratio <= goal ? "met" : "missed");
    const double atMarker = Median(markerRssMb) - Median(floor.markerRssMb);
    std::printf(", peak RSS %+.1f MB at the marker", atMarker);
    if (rssGoalMb > 0) std::printf(" (goal at most %+.0f MB: %s)", rssGoalMb, atMarker <= rssGoalMb ? "met" : "missed");
    std::printf(", %+.1f MB by the exit\n", Median(rssMb) - Median(floor.rssMb));
  }
};

}  // namespace

int main(int argc, char** argv) {
  int runs = kMinRuns;
  std::vector<std::string> games;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(kMinRuns, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
      games.emplace_back(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bench_startup_probe [--runs N] [--game PATH]...   (N >= %d)\n", kMinRuns);
      return 1;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("CUBEFLOOD_REPORT_FIRST_PRESENT", "1", 1);
  const std::string dir = bench::ChildProcess::OwnFolder();
  std::string dataDir = (std::filesystem::temp_directory_path() / "cubeflood-probe-XXXXXX").string();
  if (!mkdtemp(dataDir.data())) {
    std::perror("startup_probe: temporary data folder");
    return 1;
  }
  std::vector<std::string> names;  // the programs' names live here
  const std::vector<std::string> common = {"--offscreen", "--seed", "1", "--data-dir", dataDir};
  if (games.empty()) games.push_back(dir + "/cubeflood");
  Program empty{"empty window", {dir + "/bench_empty_window"}, kEmptyMarker};
  Program drawing{"one triangle", {dir + "/bench_empty_window", "--draw"}, kEmptyMarker};
  std::vector<Program> programs;
  for (size_t g = 0; g < games.size(); ++g) {
    auto game = [&](std::vector<std::string> args) {
      args.insert(args.begin(), games[g]);
      args.insert(args.end(), common.begin(), common.end());
      return args;
    };
    const std::string tag = games.size() > 1 ? " [" + std::to_string(g + 1) + "]" : "";
    names.push_back("game splash" + tag);
    names.push_back("showcase" + tag);
    names.push_back("level 1 input" + tag);
    programs.push_back({nullptr, game({"--frames", "1"}), kGameMarker, kFirstFrameGoal, kFirstFrameRssGoalMb});
    programs.push_back({nullptr, game({"--showcase", "--frames", "1"}), kGameMarker});
    programs.push_back({nullptr, game({"--frames", kLevelFrames}), kLevelMarker, kLevelInputGoal});
  }
  for (size_t i = 0; i < programs.size(); ++i) programs[i].name = names[i].c_str();

  // One untimed run each warms the file cache and makes the game's data folder;
  // then turns, so a busy spell on the machine falls on all of them.
  bool ok = empty.RunOnce(false) && drawing.RunOnce(false);
  for (Program& p : programs) ok = ok && p.RunOnce(false);
  for (int i = 0; ok && i < runs; ++i) {
    ok = empty.RunOnce(true) && drawing.RunOnce(true);
    for (Program& p : programs) ok = ok && p.RunOnce(true);
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  if (!ok) return 1;

  std::printf("%d runs each, SDL_VIDEODRIVER=%s\n", runs, std::getenv("SDL_VIDEODRIVER"));
  for (size_t g = 0; g < games.size(); ++g) std::printf("build %zu: %s\n", g + 1, games[g].c_str());
  empty.Print();
  drawing.Print();
  for (const Program& p : programs) p.Print();
  for (const Program& p : programs) p.PrintRatio(empty);
  std::printf("peak RSS by the exit over one triangle (the driver's share left out):\n");
  for (const Program& p : programs) {
    const double over = Median(p.rssMb) - Median(drawing.rssMb);
    std::printf("%-18s %+.1f MB (goal at most %+.0f MB: %s)\n", p.name, over, kRssOverTriangleGoalMb,
                over <= kRssOverTriangleGoalMb ? "met" : "missed");
  }
  return 0;
}
