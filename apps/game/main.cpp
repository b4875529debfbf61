#include <cstdio>

#include "engine/app/CommandLine.h"
#include "game/content/GameApp.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = engine::CommandLine::Parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "cubeflood: %s\n%s", error.c_str(), engine::CommandLine::Usage());
    return 1;
  }
  if (options->help) {
    std::printf("%s", engine::CommandLine::Usage());
    return 0;
  }
  return game::GameApp::Run(*options, argv[0]);
}
