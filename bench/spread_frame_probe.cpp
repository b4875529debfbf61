// CPU per frame of the 3D scene while it moves: the spread of a 7x9 board
// (level file 101) after its one cube is placed, at a phone's pixel size,
// offscreen and unpaced, every thread counted (the software rasteriser's
// too). Each round runs the game twice, placing the cube and stopping, and
// placing it and watching the spread for two seconds; the differences in
// CPU time and in frames presented are the spread's. Builds given with
// --game run in the same turns.
//   bench_spread_frame_probe [--rounds N] [--size WxH] [--game PATH]...
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"

namespace {

constexpr int kDefaultRounds = 5;
constexpr const char* kLevel = "level101.txt";
constexpr const char* kPlace = "place 3,4\n";
constexpr const char* kWatch = "wait 2\n";  // the spread's rings, before the scores settle
constexpr const char* kPresentedLine = "frames: ";

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  if (n == 0) return 0.0;
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The count in the game's closing "frames: N presented" line, or -1.
long Presented(const std::string& output) {
  for (size_t at = output.rfind(kPresentedLine); at != std::string::npos;
       at = at == 0 ? std::string::npos : output.rfind(kPresentedLine, at - 1)) {
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.find(" presented") != std::string::npos && line.find(" run,") == std::string::npos)
      return std::atol(line.c_str() + std::strlen(kPresentedLine));
  }
  return -1;
}

struct Result {
  std::vector<double> cpuMsPerFrame, wallMsPerFrame;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = kDefaultRounds;
  std::string size = "1080x1920";
  std::vector<std::string> games;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      size = argv[++i];
    } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
      games.emplace_back(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bench_spread_frame_probe [--rounds N] [--size WxH] [--game PATH]...\n");
      return 1;
    }
  }
  const std::string dir = bench::ChildProcess::OwnFolder();
  if (games.empty()) games.push_back(dir + "/cubeflood");
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  std::string work = (std::filesystem::temp_directory_path() / "cubeflood-spread-XXXXXX").string();
  if (!mkdtemp(work.data())) {
    std::perror("spread_frame_probe: temporary folder");
    return 1;
  }
  const std::string placeOnly = work + "/place.txt", placeAndWatch = work + "/watch.txt";
  std::ofstream(placeOnly) << kPlace;
  std::ofstream(placeAndWatch) << kPlace << kWatch;

  std::vector<Result> results(games.size());
  bool ok = true;
  for (int r = 0; ok && r < rounds; ++r) {
    for (size_t g = 0; ok && g < games.size(); ++g) {
      // The level file sits beside the build's assets.
      const std::filesystem::path exe(games[g]);
      const std::string level = (exe.parent_path().parent_path() / "assets" / "Levels" / kLevel).string();
      bench::ChildRun runs[2];
      for (int k = 0; ok && k < 2; ++k) {
        const std::string data = work + "/data";
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        std::filesystem::create_directories(data, ec);
        runs[k] =
            bench::ChildProcess::Run({games[g], "--offscreen", "--size", size, "--seed", "1", "--data-dir", data,
                                      "--level", level, "--script", k == 0 ? placeOnly : placeAndWatch, "--verbose"},
                                     "game: level accepts input");
        if (!runs[k].started || runs[k].exitCode != 0 || Presented(runs[k].output) < 0) {
          std::fprintf(stderr, "spread_frame_probe: %s failed (exit %d); its output:\n%s\n", games[g].c_str(),
                       runs[k].exitCode, runs[k].output.c_str());
          ok = false;
        }
      }
      if (!ok) break;
      const double frames = double(Presented(runs[1].output) - Presented(runs[0].output));
      results[g].cpuMsPerFrame.push_back((runs[1].cpuMs - runs[0].cpuMs) / std::max(1.0, frames));
      results[g].wallMsPerFrame.push_back((runs[1].exitMs - runs[0].exitMs) / std::max(1.0, frames));
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  if (!ok) return 1;

  std::printf("%d rounds, the spread of %s at %s, offscreen and unpaced\n", rounds, kLevel, size.c_str());
  for (size_t g = 0; g < games.size(); ++g) {
    const auto& cpu = results[g].cpuMsPerFrame;
    const auto [lo, hi] = std::minmax_element(cpu.begin(), cpu.end());
    std::printf("build %zu: CPU %6.1f ms a frame, every thread (median; %.1f .. %.1f), wall %5.1f ms  %s\n", g + 1,
                Median(cpu), *lo, *hi, Median(results[g].wallMsPerFrame), games[g].c_str());
  }
  if (games.size() > 1) {
    for (size_t g = 1; g < games.size(); ++g)
      std::printf("build %zu / build 1: %.2fx the CPU a frame\n", g + 1,
                  Median(results[g].cpuMsPerFrame) / Median(results[0].cpuMsPerFrame));
  }
  return 0;
}
