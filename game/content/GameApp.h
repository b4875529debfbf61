#pragma once
// Runs the game from the command line: in a window with the real services, or
// headless; a headless run with --level and --place plays that level through
// the real drag path and can write a report.
#include <string>

#include "engine/app/CommandLine.h"

namespace game {

class GameApp {
 public:
  static int Run(const engine::CommandLine& options, const std::string& executablePath);

 private:
  static int RunWindowed(const engine::CommandLine& options, const std::string& assetDir);
  static int RunHeadless(const engine::CommandLine& options, const std::string& assetDir);
};

}  // namespace game
