#include "tools/level_tool/LevelCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "tools/level_tool/BatchSolver.h"
#include "tools/level_tool/BoardSimilarity.h"

namespace game {
namespace {

// Below one win in a million the curve is off the scale anyway.
constexpr double kMinShare = 1e-6;

std::string Percent(double share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", share * 100.0);
  return buf;
}

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Four marks per bit, so difficulty 2.5 draws 10, and the cap at 10 bits keeps the bar to 40.
std::string Bar(double difficulty) {
  const int n = static_cast<int>(std::lround(std::min(difficulty, 10.0) * 4.0));
  return std::string(static_cast<std::size_t>(n), '#');
}

}  // namespace

// The floor keeps log2 away from zero: a share of 0 gives about 19.9 bits instead of infinity. The
// outer max turns the negative zero of a share of 1 into plain 0.
double LevelCurve::Difficulty(double share) { return std::max(0.0, -std::log2(std::max(share, kMinShare))); }

std::string LevelCurve::TieProblem(const SolveSummary& s) {
  if (s.wins == 0) return "";
  if (s.tieWins == s.wins) return "won only by a tie (every win is a tie-break)";
  if (s.bestMargin < kClearMargin)
    return "no clear win: best margin +" + std::to_string(s.bestMargin) + ", at least +" + std::to_string(kClearMargin);
  if (s.TieShare() >= kMaxTieShare)
    return "ties are " + Percent(s.TieShare()) + " of the wins (" + std::to_string(s.tieWins) + " of " +
           std::to_string(s.wins) + "); under " + Percent(kMaxTieShare);
  return "";
}

std::string LevelCurve::UpgradeProblem(double share, double upgraded) {
  if (upgraded <= share) return "+1 CUBE does not help: share " + Percent(share) + " -> " + Percent(upgraded);
  const double cap = std::max(kUpgradeCapShare, share + kUpgradeHeadroom);
  if (upgraded > cap + 1e-12)
    return "+1 CUBE solves it: share " + Percent(share) + " -> " + Percent(upgraded) + ", at most " + Percent(cap);
  return "";
}

LevelCurve::Solved LevelCurve::Solve(std::span<const LevelDefinition> levels) {
  // One batch, so the upgraded boards share the threads with the others.
  std::vector<LevelDefinition> all(levels.begin(), levels.end());
  std::vector<std::size_t> upgradedAt;
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].CanAddCube()) {
      upgradedAt.push_back(i);
      all.push_back(levels[i].WithAddedCube());
    }
  std::vector<SolveSummary> solved = BatchSolver::SolveAll(all);
  Solved out;
  out.upgraded.resize(levels.size());
  for (std::size_t k = 0; k < upgradedAt.size(); ++k)
    out.upgraded[upgradedAt[k]] = std::move(solved[levels.size() + k]);
  solved.resize(levels.size());
  out.summaries = std::move(solved);
  return out;
}

LevelCurve LevelCurve::Of(const LevelPlayList& list, std::span<const LevelDefinition> levels,
                          std::span<const SolveSummary> summaries, std::span<const SolveSummary> upgraded) {
  LevelCurve curve;
  curve.chapters_ = list.Chapters();
  const std::size_t n = std::min({list.Files().size(), levels.size(), summaries.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const LevelDefinition& level = levels[i];
    const SolveSummary& s = summaries[i];
    CurveRow row;
    row.file = list.Files()[i];
    row.name = level.name;
    row.chapter = list.ChapterOf(static_cast<int>(i));
    row.columns = level.columns;
    row.rows = level.rows;
    row.moves = level.moves;
    std::set<BlockType> rivals;
    for (const TileSetup& t : level.tiles)
      if (t.owner != BlockType::Null && t.owner != BlockType::Player) rivals.insert(t.owner);
    row.rivals = static_cast<int>(rivals.size());
    row.holes = level.columns * level.rows - static_cast<int>(level.tiles.size());
    row.emptyTiles = s.emptyTiles;
    row.placements = s.placements;
    row.share = s.WinShare();
    row.bestMargin = s.bestMargin;
    row.difficulty = Difficulty(row.share);
    row.wins = s.wins;
    row.tieWins = s.tieWins;
    row.tieLosses = s.tieLosses;
    if (i < upgraded.size() && level.CanAddCube() && upgraded[i].placements > 0) {
      row.canAddCube = true;
      row.upgradedShare = upgraded[i].WinShare();
    }
    curve.rows_.push_back(std::move(row));
  }
  curve.summariesForTies_.assign(summaries.begin(), summaries.begin() + static_cast<std::ptrdiff_t>(n));
  curve.CheckShares();
  curve.CheckTiesAndUpgrade();
  curve.CheckChapters();
  curve.CheckBands();
  curve.CheckCopies(levels.first(n));
  std::stable_sort(curve.findings_.begin(), curve.findings_.end(),
                   [](const CurveFinding& a, const CurveFinding& b) { return a.level < b.level; });
  return curve;
}

void LevelCurve::CheckShares() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const CurveRow& r = rows_[i];
    const int at = static_cast<int>(i);
    if (r.placements == 0 || r.share == 0) Add(at, "cannot be won");
    // The index is zero-based, so with 5 tutorial levels the sixth level is the first one held to
    // this limit.
    if (at >= kTutorialLevels && r.share > kMaxShareAfterTutorial)
      Add(at, "won by " + Percent(r.share) + " of placements; past level " + std::to_string(kTutorialLevels) +
                  " at most " + Percent(kMaxShareAfterTutorial));
    // Only rises count, never drops. Going from a share of 50% to 25% adds 1 bit and passes; 50%
    // to 12.5% adds 2 bits and is reported.
    if (i > 0 && r.difficulty - rows_[i - 1].difficulty > kMaxRise)
      Add(at, "jump: share " + Percent(rows_[i - 1].share) + " -> " + Percent(r.share) + " (difficulty +" +
                  Fixed(r.difficulty - rows_[i - 1].difficulty) + ", at most +" + Fixed(kMaxRise) + ")");
  }
}

void LevelCurve::CheckTiesAndUpgrade() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const CurveRow& r = rows_[i];
    const int at = static_cast<int>(i);
    if (at >= kTutorialsWithTies) {
      const std::string ties = TieProblem(summariesForTies_[i]);
      if (!ties.empty()) Add(at, ties);
    }
    if (at >= kTutorialLevels && r.canAddCube) {
      const std::string up = UpgradeProblem(r.share, r.upgradedShare);
      if (!up.empty()) Add(at, up);
    }
  }
}

void LevelCurve::CheckChapters() {
  for (const PlayListChapter& c : chapters_) {
    const int first = c.first;
    const int last = std::min<int>(c.first + c.count, static_cast<int>(rows_.size()));
    const int count = last - first;
    if (count <= 1) continue;
    std::vector<double> d;
    for (int i = first; i < last; ++i) d.push_back(rows_[static_cast<std::size_t>(i)].difficulty);
    const std::string where = "chapter \"" + c.title + "\"";

    const double easiest = *std::min_element(d.begin(), d.end());
    if (d.front() > easiest + kOpeningSlack)
      Add(first, where + " does not open with its easiest board (difficulty " + Fixed(d.front()) + ", easiest " +
                     Fixed(easiest) + ")");

    // The hardest board: the last of equals, so a plateau at the end counts.
    int hardest = 0;
    for (int k = 1; k < count; ++k)
      if (d[static_cast<std::size_t>(k)] >= d[static_cast<std::size_t>(hardest)]) hardest = k;
    const int lastThird = count - (count + 2) / 3;
    if (hardest < lastThird)
      Add(first + hardest, where + "'s hardest board is number " + std::to_string(hardest + 1) + " of " +
                               std::to_string(count) + "; it belongs in the last " + std::to_string(count - lastThird));

    int sinceRest = 1;
    for (int k = 1; k < count; ++k) {
      if (d[static_cast<std::size_t>(k - 1)] - d[static_cast<std::size_t>(k)] >= kRestDrop) {
        sinceRest = 1;
        continue;
      }
      if (++sinceRest > kRestEvery) {
        Add(first + k, where + ": " + std::to_string(sinceRest) + " boards without a rest (at most " +
                           std::to_string(kRestEvery) + ")");
        sinceRest = 1;
      }
    }
  }
}

void LevelCurve::CheckBands() {
  // With fewer rows than bands, band would be 0 and the mean below would divide by zero.
  if (rows_.size() < static_cast<std::size_t>(kDifficultyBands)) return;
  const std::size_t band = rows_.size() / kDifficultyBands;
  // Higher than a share can be, so the first band is never reported.
  double previous = 2.0;
  for (int b = 0; b < kDifficultyBands; ++b) {
    const std::size_t first = static_cast<std::size_t>(b) * band;
    // The last band takes the remainder: 10 rows split into 3, 3 and 4.
    const std::size_t last = b + 1 == kDifficultyBands ? rows_.size() : first + band;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += rows_[i].share;
    const double mean = sum / static_cast<double>(last - first);
    // An equal mean is reported too, since each band must be strictly harder.
    if (mean >= previous)
      Add(static_cast<int>(first), "band " + std::to_string(b + 1) + " of " + std::to_string(kDifficultyBands) +
                                       " (mean share " + Percent(mean) + ") is not harder than the one before (" +
                                       Percent(previous) + ")");
    previous = mean;
  }
}

void LevelCurve::CheckCopies(std::span<const LevelDefinition> levels) {
  // Each pair is compared once and the finding goes to the later level, naming the earlier one. A
  // third copy of a board therefore gets two findings.
  for (std::size_t i = 0; i < levels.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const BoardLikeness like = BoardSimilarity::Compare(levels[j], levels[i]);
      if (!like.nearCopy) continue;
      Add(static_cast<int>(i), "near copy of " + rows_[j].file + " (" + like.transform + ", " +
                                   std::to_string(like.differingCells) + " cell(s) differ)");
    }
}

void LevelCurve::Print(std::ostream& out) const {
  char line[256];
  int chapter = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const CurveRow& r = rows_[i];
    if (r.chapter != chapter) {
      chapter = r.chapter;
      if (chapter >= 0 && chapter < static_cast<int>(chapters_.size()) && !chapters_[chapter].title.empty())
        out << "-- " << chapters_[chapter].title << '\n';
    }
    const double ties = r.wins == 0 ? 0.0 : 100.0 * static_cast<double>(r.tieWins) / static_cast<double>(r.wins);
    char up[16] = "     -";
    if (r.canAddCube) std::snprintf(up, sizeof up, "%5.1f%%", r.upgradedShare * 100.0);
    std::snprintf(line, sizeof line, "%3zu %-14s %-24.24s %dx%d %dm %dr %2dh %6.1f%% %+5lld %5.1f%% %3llu %s %5.2f ",
                  i + 1, r.file.c_str(), r.name.c_str(), r.columns, r.rows, r.moves, r.rivals, r.holes, r.share * 100.0,
                  static_cast<long long>(r.bestMargin), ties, static_cast<unsigned long long>(r.tieLosses), up,
                  r.difficulty);
    out << line << Bar(r.difficulty) << '\n';
  }
  out << "columns: level, file, name, size, moves, rivals, holes, win share, best margin, ties among the wins,\n"
         "placements lost on a tie, win share after +1 CUBE, difficulty (bits)\n";
  if (findings_.empty()) {
    out << "the curve holds: no jump, no near copy, clear wins, +1 CUBE helps without solving\n";
    return;
  }
  for (const CurveFinding& f : findings_)
    out << rows_[static_cast<std::size_t>(f.level)].file << ": " << f.message << '\n';
}

}  // namespace game
