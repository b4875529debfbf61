#pragma once
// Runs the game from the command line: wires the services, the runtime and the
// scenes, then drives frames in a window with the real services, or headless;
// a headless run with --level and --place plays that level through the real
// drag path and can write a report.
#include <string>

#include "game/app/CommandLine.h"

namespace game {

class GameApp {
 public:
  static int Run(const CommandLine& options, const std::string& executablePath);

 private:
  static int RunWindowed(const CommandLine& options, const std::string& assetDir);
  static int RunHeadless(const CommandLine& options, const std::string& assetDir);
  static int RunHeadlessPlay(const CommandLine& options, const std::string& assetDir);
};

}  // namespace game
