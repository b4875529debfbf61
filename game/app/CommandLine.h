#pragma once
// The options the game understands, read from argv. Unknown
// flags and bad values are reported, never guessed at.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LevelAssetCreate.h"

namespace game {

struct CommandLine {
  bool headless = false;
  bool offscreen = false;
  bool fullscreen = false;
  std::string dataDir;
  std::string assetDir;
  std::string fontPath;
  int width = 540;
  int height = 960;
  std::optional<uint64_t> seed;
  int frames = -1;         // stop after this many frames (-1: run until quit)
  std::string screenshot;  // write the last frame here as a PNG
  std::string level;       // play this level file
  std::string place;       // "X,Y;X,Y": where the tray's cubes go, in slot order
  std::string report;      // write the outcome of a headless play here
  std::string script;      // drive the screens with the steps of this file
  bool listUi = false;     // print the pressable objects on screen as JSON
  bool showcase = false;
  bool debugKeys = LevelAssetCreate::kDebugKeysByDefault;  // J, K and V
  bool paced = false;      // offscreen frames wait like a 60 Hz display (probes of idle cost)
  bool verbose = false;    // the log's info lines on stderr too
  bool frameTime = false;  // start with the frame-time overlay shown (F3 toggles it)
  bool help = false;

  // Parses argv; on a problem, returns nullopt and sets `error`.
  static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& error);
  static const char* Usage();
  // Every option's name (with -h beside --help), from the table Parse and Usage read.
  static std::vector<std::string> OptionNames();
};

}  // namespace game
