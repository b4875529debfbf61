#pragma once
// The design checks a shipped level must pass beyond loading: boards that can
// end without every tile taken, and sizes that do not fit a phone held upright.
// Stateless; findings are plain values.
#include <string>
#include <vector>

#include "game/rules/LevelDefinition.h"
#include "game/rules/LevelLoader.h"

namespace game {

class LevelChecks {
 public:
  static constexpr int kMaxPortraitColumns = 7;
  static constexpr int kMaxPortraitRows = 9;
  static constexpr int kTraySlots = 3;

  // Some placement of the tray leaves the spread unable to finish: an empty
  // region no owned tile touches that the cubes can avoid, or as many empty
  // tiles as moves (the drops fill the board and nothing is ever captured).
  static bool CanGetStuck(const LevelDefinition& level);

  // Everything worth a designer's attention, positioned in the file; the
  // message of each starts with "warning: ".
  static std::vector<LevelError> Warnings(const LevelDefinition& level);

 private:
  static std::vector<LevelError> StuckFindings(const LevelDefinition& level);
};

}  // namespace game
