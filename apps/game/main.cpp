/*
 * Parses the command line, then reports a bad one with exit code 1, prints the help, or returns
 * what GameApp::Run returns.
 */
#include <cstdio>

#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = game::CommandLine::Parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "cubeflood: %s\n%s", error.c_str(), game::CommandLine::Usage());
    return 1;
  }
  if (options->help) {
    std::printf("%s", game::CommandLine::Usage());
    return 0;
  }
  return game::GameApp::Run(*options, argv[0]);
}
