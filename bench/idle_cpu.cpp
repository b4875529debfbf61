// CPU the game burns in a real window while the player watches, as a share of
// one core: each case runs the release game in a window on an X server of the
// probe's own (Xvfb), waits for the level to take input and the opening
// animations to pass, and reads the whole process's CPU time (every thread,
// the rasteriser's included) from /proc over a stretch of wall time, with the
// frames presented in it from the game's frame-count lines. The floor is
// bench_empty_window presenting an empty window at 60 Hz at the same size:
// what presenting costs before anything is drawn. Floors and cases run in
// turns, round after round, so a busy spell on the machine falls on all.
//   level 5: nothing moves;  level 1: only the tutorial hand moves;
//   level 1's victory card (opened with the testers' V key).
//   bench_idle_cpu [--rounds N] [--seconds S] [--sizes WxH,WxH] [--game PATH]...
// Each --game is measured in the same turns (default: the sibling cubeflood),
// so two builds compare against the same floors; a build without the
// frame-count lines shows "-" for frames.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/ChildProcess.h"
#include "engine/core/Log.h"
#include "engine/services/SqlitePreferences.h"
#include "tests/engine/render/OwnXServer.h"

namespace {

constexpr int kDefaultRounds = 5;
constexpr double kDefaultSeconds = 10.0;
constexpr double kSettleSeconds = 3.0;  // past the level's opening moves, or the card's opening
constexpr int kStartTimeoutMs = 30'000;
constexpr const char* kLevelReady = "game: level accepts input";
constexpr const char* kEmptyReady = "empty_window: first frame presented";
constexpr const char* kFramesLine = "frames: ";

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  if (n == 0) return 0.0;
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Size {
  int width, height;
  std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Case {
  const char* what;
  int level;        // 0: the floor (the empty window)
  bool victory;     // open the victory card first
  double goals[2];  // % of a core at 540x960 and at 1080x1920; 0: none
};

struct Sample {
  double cpuPercent = 0.0;
  double framesPerSecond = -1.0;  // -1: the build does not say
};

// The presented count in a frame-count line ("frames: R run, P presented"), or -1.
long Presented(const std::string& line) {
  const size_t at = line.find(kFramesLine);
  if (at == std::string::npos) return -1;
  const size_t comma = line.find(", ", at);
  return comma == std::string::npos ? -1 : std::atol(line.c_str() + comma + 2);
}

class Probe {
 public:
  Probe(std::string emptyPath, double seconds) : emptyPath_(std::move(emptyPath)), seconds_(seconds) {}

  // One case of one build at one size; false (after printing why) when it did not run.
  bool Measure(const std::string& game, const Case& c, const Size& size, Sample& out) {
    std::string dataDir = (std::filesystem::temp_directory_path() / "cubeflood-idle-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) {
      std::perror("idle_cpu: temporary data folder");
      return false;
    }
    std::vector<std::string> args;
    if (c.level == 0) {
      args = {emptyPath_, "--present", "--size", size.Text()};
    } else {
      {
        engine::SqlitePreferences prefs(dataDir + "/" + engine::SqlitePreferences::kFileName);
        prefs.SetInt("level", c.level);
      }
      args = {game, "--size", size.Text(), "--seed", "1", "--data-dir", dataDir};
      if (c.victory) {
        const std::string script = dataDir + "/victory.txt";
        std::ofstream(script) << "key V\nwait 3600\n";
        args.insert(args.end(), {"--debug-keys", "--script", script});
      }
    }
    bench::RunningChild child;
    const bool ok = child.Start(args) && Run(child, c.level == 0 ? kEmptyReady : kLevelReady, out);
    const int exitCode = child.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    if (!ok) {
      std::fprintf(stderr, "idle_cpu: %s at %s did not run (exit %d); its output:\n%s\n", c.what, size.Text().c_str(),
                   exitCode, child.Output().c_str());
    }
    return ok;
  }

 private:
  // Reads lines until `until`, keeping the latest presented count.
  static void ReadUntil(bench::RunningChild& child, std::chrono::steady_clock::time_point until, long& presented) {
    std::string line;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      if (child.NextLine(line, static_cast<int>(left.count()))) {
        if (const long p = Presented(line); p >= 0) presented = p;
      }
    }
  }

  bool Run(bench::RunningChild& child, const char* ready, Sample& out) {
    std::string line;
    bool seen = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
      if (!child.NextLine(line, kStartTimeoutMs)) return false;
      seen = line.find(ready) != std::string::npos;
    }
    if (!seen) return false;
    long presented = -1;
    using std::chrono::duration;
    auto t0 = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration<double>(kSettleSeconds));
    ReadUntil(child, t0, presented);
    t0 = std::chrono::steady_clock::now();
    const double cpu0 = child.CpuMs();
    const long frames0 = presented;
    const auto t1 = t0 + std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration<double>(seconds_));
    ReadUntil(child, t1, presented);
    const auto t1Read = std::chrono::steady_clock::now();
    const double cpu1 = child.CpuMs();
    if (cpu0 < 0 || cpu1 < 0) return false;
    const double wallMs = duration<double, std::milli>(t1Read - t0).count();
    out.cpuPercent = 100.0 * (cpu1 - cpu0) / wallMs;
    out.framesPerSecond = frames0 >= 0 ? 1000.0 * double(presented - frames0) / wallMs : -1.0;
    return true;
  }

  std::string emptyPath_;
  double seconds_;
};

bool ParseSizes(const char* text, std::vector<Size>& sizes) {
  sizes.clear();
  for (const char* p = text; *p;) {
    Size s{};
    int used = 0;
    if (std::sscanf(p, "%dx%d%n", &s.width, &s.height, &used) != 2 || s.width <= 0 || s.height <= 0) return false;
    sizes.push_back(s);
    p += used;
    if (*p == ',') ++p;
  }
  return !sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = kDefaultRounds;
  double seconds = kDefaultSeconds;
  std::vector<Size> sizes = {{540, 960}, {1080, 1920}};
  std::vector<std::string> games;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::max(1.0, std::atof(argv[++i]));
    } else if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc && ParseSizes(argv[++i], sizes)) {
    } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
      games.emplace_back(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bench_idle_cpu [--rounds N] [--seconds S] [--sizes WxH,WxH] [--game PATH]...\n");
      return 1;
    }
  }
  const std::string dir = bench::ChildProcess::OwnFolder();
  if (games.empty()) games.push_back(dir + "/cubeflood");
  engine::Log::SetQuiet(true);

  Size screen{0, 0};
  for (const Size& s : sizes) screen = {std::max(screen.width, s.width + 64), std::max(screen.height, s.height + 64)};
  render_test::OwnXServer x(screen.width, screen.height);
  if (x.Display().empty()) {
    std::fprintf(stderr, "idle_cpu: Xvfb did not start (apt-get install xvfb)\n");
    return 1;
  }
  setenv("DISPLAY", x.Display().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  setenv("CUBEFLOOD_REPORT_FIRST_PRESENT", "1", 1);

  const Case cases[] = {{"empty window (floor)", 0, false, {0, 0}},
                        {"level 5, nothing moving", 5, false, {5, 5}},
                        {"level 1, tutorial hand", 1, false, {10, 25}},
                        {"level 1, victory card", 1, true, {40, 80}}};
  std::printf("%d rounds, %.0f s measured after %.0f s, in a %s window on Xvfb %s\n", rounds, seconds, kSettleSeconds,
              "real", x.Display().c_str());
  for (size_t g = 0; g < games.size(); ++g) std::printf("build %zu: %s\n", g + 1, games[g].c_str());

  Probe probe(dir + "/bench_empty_window", seconds);
  // By size, case and build: each round's sample.
  std::map<std::tuple<size_t, size_t, size_t>, std::vector<Sample>> samples;
  for (int r = 0; r < rounds; ++r) {
    for (size_t s = 0; s < sizes.size(); ++s) {
      for (size_t c = 0; c < std::size(cases); ++c) {
        for (size_t g = 0; g < (cases[c].level == 0 ? 1 : games.size()); ++g) {
          Sample sample;
          if (!probe.Measure(games[g], cases[c], sizes[s], sample)) return 1;
          samples[{s, c, g}].push_back(sample);
        }
      }
    }
    std::fprintf(stderr, "idle_cpu: round %d of %d done\n", r + 1, rounds);
  }

  for (size_t s = 0; s < sizes.size(); ++s) {
    std::printf("\n%s             %% of one core: median (range)   frames/s  x floor  goal\n", sizes[s].Text().c_str());
    std::vector<double> floorCpu;
    for (const Sample& v : samples[{s, 0, 0}]) floorCpu.push_back(v.cpuPercent);
    const double floor = Median(floorCpu);
    for (size_t c = 0; c < std::size(cases); ++c) {
      for (size_t g = 0; g < (cases[c].level == 0 ? 1 : games.size()); ++g) {
        std::vector<double> cpu, fps;
        for (const Sample& v : samples[{s, c, g}]) {
          cpu.push_back(v.cpuPercent);
          if (v.framesPerSecond >= 0) fps.push_back(v.framesPerSecond);
        }
        const auto [lo, hi] = std::minmax_element(cpu.begin(), cpu.end());
        const double p = Median(cpu);
        const double goal = cases[c].goals[sizes[s].width > 540 ? 1 : 0];
        char fpsText[16] = "-";
        if (!fps.empty()) std::snprintf(fpsText, sizeof fpsText, "%.1f", Median(fps));
        std::string name = cases[c].what;
        if (cases[c].level != 0 && games.size() > 1) name += " [" + std::to_string(g + 1) + "]";
        std::string goalText;
        if (goal > 0) goalText = std::string(p <= goal ? "met" : "missed") + " (" + std::to_string(int(goal)) + " %)";
        std::printf("  %-30s %6.1f (%5.1f .. %5.1f)   %7s  %6.2f  %s\n", name.c_str(), p, *lo, *hi, fpsText,
                    floor > 0 ? p / floor : 0.0, goalText.c_str());
      }
    }
  }
  return 0;
}
