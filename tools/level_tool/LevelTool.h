#pragma once
// The level tool's commands (validate, solve, print, generate, curve, stars) over the board rules.
// Holds only the output streams it was given; each command loads its files itself.
#include <ostream>
#include <string>
#include <vector>

namespace game {

class LevelTool {
 public:
  LevelTool(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // args without the program name; returns the exit code.
  int Run(const std::vector<std::string>& args);

 private:
  int Validate(const std::vector<std::string>& args);
  int Solve(const std::vector<std::string>& args);
  int Print(const std::vector<std::string>& args);
  int Generate(const std::vector<std::string>& args);
  int Curve(const std::vector<std::string>& args);
  int Stars(const std::vector<std::string>& args);
  void Usage();

  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace game
