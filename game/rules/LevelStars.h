#pragma once
// How well a win went, in stars: 1 for any win, 2 for a clear margin, 3 for a
// margin that reaches the best the solver found on the board. The margins are
// a level's thresholds, made by the level tool into a table beside the level
// list (one line per level file, with the board's fingerprint so a table that
// no longer matches its board is noticed). Plain values; engine-free.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/LevelDefinition.h"
#include "game/rules/LevelLoader.h"
#include "game/rules/LevelSolver.h"

namespace game {

struct StarThresholds {
  std::int64_t two = 0;    // margin for 2 stars
  std::int64_t three = 0;  // margin for 3 stars: the solver's best
  bool operator==(const StarThresholds&) const = default;
};

struct StarTableEntry {
  StarThresholds thresholds;
  std::uint64_t fingerprint = 0;
};

class LevelStars {
 public:
  static constexpr int kMaxStars = 3;
  static constexpr std::string_view kTableFile = "stars.txt";

  // Half the best margin, rounded up, is "clear"; it is at least 1 so a tie
  // that falls to the player is never more than one star. A board whose best
  // is a tie (or a loss) gives every win all three.
  static StarThresholds FromBestMargin(std::int64_t bestMargin);
  static StarThresholds Solve(const LevelDefinition& level);
  // 0 for a loss.
  static int Stars(bool won, std::int64_t margin, const StarThresholds& t);

  // Changes whenever the tray or any tile changes; the name and comments do not count.
  static std::uint64_t Fingerprint(const LevelDefinition& level);

  // One line per level: "FILE TWO THREE FINGERPRINT" (fingerprint in hex).
  static std::string TableLine(const std::string& file, const LevelDefinition& level, const StarThresholds& t);
  // Lines that cannot be read are reported as `file:line: message` and skipped.
  static std::map<std::string, StarTableEntry> ParseTable(std::string_view text, const std::string& file,
                                                          std::vector<LevelError>& errors);
};

}  // namespace game
