#pragma once
// The difficulty curve of a level list: each level's win share, margin and
// size in play order, checked against the designed curve (first board of a
// chapter easy, a rest every few boards, the hardest near the chapter's end, no
// sudden jump) and for boards that are near copies of one another.
// A value built from solved levels; it keeps copies of what it reports.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "game/rules/LevelDefinition.h"
#include "game/rules/LevelSolver.h"
#include "tools/level_tool/LevelPlayList.h"

namespace game {

struct CurveRow {
  std::string file;
  std::string name;
  int chapter = 0;
  int columns = 0;
  int rows = 0;
  int moves = 0;
  int rivals = 0;  // opponent colours on the board
  int holes = 0;   // cells of the grid without a tile
  int emptyTiles = 0;
  std::uint64_t placements = 0;
  double share = 0;
  std::int64_t bestMargin = 0;
  double difficulty = 0;  // Difficulty(share)
  std::uint64_t wins = 0;
  std::uint64_t tieWins = 0;    // wins decided by the tie-break
  std::uint64_t tieLosses = 0;  // losses decided by the tie-break
  bool canAddCube = false;      // the +1 CUBE upgrade can be bought
  double upgradedShare = 0;     // win share after one +1 CUBE purchase, when canAddCube
};

struct CurveFinding {
  int level = 0;  // index in play order
  std::string message;
};

class LevelCurve {
 public:
  static constexpr int kTutorialLevels = 5;              // may be won by most placements
  static constexpr double kMaxShareAfterTutorial = 0.5;  // later levels: won by at most half
  static constexpr double kMaxRise = 1.5;                // difficulty may rise this much from one board to the next
  static constexpr double kOpeningSlack = 0.25;          // a chapter opens with its easiest board, give or take this
  static constexpr double kRestDrop = 0.3;               // a board this much easier than the one before is a rest
  static constexpr int kRestEvery = 5;                   // at most this many boards in a chapter without a rest
  static constexpr int kDifficultyBands = 3;             // each third of the list harder on average than the one before
  // A win the player can see: past the tutorials a board is won by at least
  // this much, and ties (a tie-break the player never sees) stay a minority.
  static constexpr int kTutorialsWithTies = 3;
  static constexpr std::int64_t kClearMargin = 2;
  static constexpr double kMaxTieShare = 1.0 / 3.0;  // of the wins, exclusive
  // +1 CUBE (about two levels' coins) has to raise the share, but past level 5
  // it may not lift it beyond max(50%, share + 35 points).
  static constexpr double kUpgradeCapShare = 0.5;
  static constexpr double kUpgradeHeadroom = 0.35;

  // What breaks the tie rules for a solved board, "" when none does.
  static std::string TieProblem(const SolveSummary& s);
  // What breaks the upgrade rule for a board won by `share`, `upgraded` after one +1 CUBE; "" when none.
  static std::string UpgradeProblem(double share, double upgraded);

  // In bits: 1 for a board won by half of all placements, 2 for a quarter, ...
  static double Difficulty(double share);

  // `levels` and `summaries` in play order, as many as the list has files;
  // `upgraded[i]` solves levels[i].WithAddedCube() where it CanAddCube (none: the upgrade is not checked).
  static LevelCurve Of(const LevelPlayList& list, std::span<const LevelDefinition> levels,
                       std::span<const SolveSummary> summaries, std::span<const SolveSummary> upgraded = {});

  // The summaries Of wants, solved on worker threads: the levels, then the upgraded ones.
  struct Solved {
    std::vector<SolveSummary> summaries;
    std::vector<SolveSummary> upgraded;
  };
  static Solved Solve(std::span<const LevelDefinition> levels);

  const std::vector<CurveRow>& Rows() const { return rows_; }
  const std::vector<CurveFinding>& Findings() const { return findings_; }

  void Print(std::ostream& out) const;

 private:
  void CheckShares();
  void CheckTiesAndUpgrade();
  void CheckChapters();
  void CheckBands();
  void CheckCopies(std::span<const LevelDefinition> levels);
  void Add(int level, std::string message) { findings_.push_back({level, std::move(message)}); }

  std::vector<PlayListChapter> chapters_;
  std::vector<CurveRow> rows_;
  std::vector<SolveSummary> summariesForTies_;
  std::vector<CurveFinding> findings_;
};

}  // namespace game
