#pragma once
// Proposes boards from a seed and keeps those worth shipping: every placement
// resolves, the tray dropped in slot order can win, and the win share (and,
// when asked, the best margin) lands in the target range. Boards are built as
// level text and judged through the same loader, checks and solver as
// `level_tool solve`. Proposal i depends only on the seed and i, so a run is
// the same whatever the number of threads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/LevelDefinition.h"
#include "game/rules/LevelSolver.h"

namespace game {

struct IntRange {
  int lo = 0;
  int hi = 0;
  friend bool operator==(IntRange, IntRange) = default;
};

struct GeneratorSettings {
  IntRange columns{5, 5};
  IntRange rows{6, 6};
  IntRange rivals{1, 1};
  IntRange moves{1, 1};
  IntRange holes{0, 0};  // single missing tiles, anywhere
  IntRange walls{0, 0};  // straight lines of holes across the board, each with one or two doors
  bool mirror = false;   // holes and walls mirrored left to right, so the board's shape is symmetric
  IntRange rivalWeight{1, 3};
  IntRange heavy{0, 0};    // when above 0: one rival this heavy, starting far from the middle
  IntRange friends{0, 0};  // tiles that start the player's, weight 1
  IntRange cubes{1, 5};    // tray weights (all three slots)
  double shareMin = 0.0;
  double shareMax = 0.5;
  std::optional<IntRange> margin;  // best margin to keep
  std::uint64_t seed = 1;
  int count = 10;  // boards to keep
  std::uint64_t maxProposals = 20000;
  int jobs = 0;  // threads; 0 = BatchSolver::DefaultJobs()
};

struct GeneratedLevel {
  std::uint64_t proposal = 0;
  std::string text;  // the board in the level format, share and margin in its first comment
  LevelDefinition level;
  SolveSummary summary;
};

struct GeneratorRun {
  std::vector<GeneratedLevel> kept;  // in proposal order
  std::uint64_t proposed = 0;
  std::uint64_t solved = 0;  // proposals that loaded and passed the checks, so were solved
  double seconds = 0;

  double ProposedPerSecond() const { return seconds > 0 ? static_cast<double>(proposed) / seconds : 0; }
  double KeptPerSecond() const { return seconds > 0 ? static_cast<double>(kept.size()) / seconds : 0; }
};

class LevelGenerator {
 public:
  explicit LevelGenerator(GeneratorSettings settings) : settings_(std::move(settings)) {}

  // What is wrong with the settings ("" when they are usable).
  std::string Problem() const;

  // Level text for proposal `index`, or nothing when the drawn board is unusable
  // (tiles not all connected, too few tiles for the rivals and the tray).
  std::optional<std::string> Propose(std::uint64_t index) const;

  // The proposal judged; set when it is kept.
  std::optional<GeneratedLevel> Judge(std::uint64_t index, bool* solved = nullptr) const;

  // Proposes until `count` boards are kept or `maxProposals` were made.
  GeneratorRun Run() const;

 private:
  GeneratorSettings settings_;
};

}  // namespace game
