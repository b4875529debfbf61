/*
 * Hands the command line, minus the program name, to the level tool and makes its result the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/level_tool/LevelTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return game::LevelTool(std::cout, std::cerr).Run(args);
}
