#include "tools/level_tool/LevelGenerator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "game/rules/LevelChecks.h"
#include "game/rules/LevelLoader.h"
#include "tools/level_tool/BatchSolver.h"
#include "tools/level_tool/LevelCurve.h"

namespace game {
namespace {

// Problem refuses more rivals than this, which keeps indexing into kRivalLetters in bounds.
constexpr int kMaxRivals = 4;
constexpr char kRivalLetters[kMaxRivals] = {'R', 'P', 'O', 'V'};
// Proposals judged together; their kept boards are taken in proposal order.
constexpr std::uint64_t kBatchPerThread = 32;

// SplitMix64: small, and the same numbers on every platform.
class Random {
 public:
  Random(std::uint64_t seed, std::uint64_t stream)
      : state_(seed * 0x9E3779B97F4A7C15ull ^ (stream + 1) * 0xD1B54A32D192ED03ull) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The modulo bias is below 2^-50 for any range a board uses.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int In(IntRange r) { return r.lo + Below(r.hi - r.lo + 1); }

 private:
  std::uint64_t state_;
};

std::string Percent(double share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", share * 100.0);
  return buf;
}

bool Valid(IntRange r, int lo, int hi) { return r.lo <= r.hi && r.lo >= lo && r.hi <= hi; }

// Redraws after the first pick. The last one is used without a test, so a crowded board still gets
// its rivals.
constexpr int kSpacingAttempts = 8;

// Any text other than "." and "_" counts as a rival, which holds because friends are placed only
// after the rivals.
bool NextToRival(const std::vector<std::string>& text, int columns, int rows, int cell) {
  const int c = cell % columns, r = cell / columns;
  const int next[4][2] = {{c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r}};
  for (const auto& n : next) {
    if (n[0] < 0 || n[0] >= columns || n[1] < 0 || n[1] >= rows) continue;
    const std::string& t = text[static_cast<std::size_t>(n[1] * columns + n[0])];
    if (t != "." && t != "_") return true;
  }
  return false;
}

// Tiles reached from `from` by steps between tiles, as distances (-1 unreached).
std::vector<int> Distances(const std::vector<char>& tile, int columns, int rows, int from) {
  std::vector<int> dist(tile.size(), -1);
  std::vector<int> queue{from};
  dist[static_cast<std::size_t>(from)] = 0;
  // Breadth-first, so the first distance written to a tile is its shortest. The loop uses an index
  // because push_back may move the queue's storage.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int cell = queue[head];
    const int c = cell % columns, r = cell / columns;
    const int next[4][2] = {{c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[0] >= columns || n[1] < 0 || n[1] >= rows) continue;
      const int k = n[1] * columns + n[0];
      if (!tile[static_cast<std::size_t>(k)] || dist[static_cast<std::size_t>(k)] >= 0) continue;
      dist[static_cast<std::size_t>(k)] = dist[static_cast<std::size_t>(cell)] + 1;
      queue.push_back(k);
    }
  }
  return dist;
}

}  // namespace

std::string LevelGenerator::Problem() const {
  const GeneratorSettings& s = settings_;
  if (!Valid(s.columns, 1, 64) || !Valid(s.rows, 1, 64)) return "sizes must be 1 to 64 columns and rows";
  // Only the low ends are compared, so a range that starts within the limit and ends beyond it
  // passes.
  if (s.columns.lo > LevelChecks::kMaxPortraitColumns || s.rows.lo > LevelChecks::kMaxPortraitRows)
    return "boards larger than " + std::to_string(LevelChecks::kMaxPortraitColumns) + "x" +
           std::to_string(LevelChecks::kMaxPortraitRows) + " do not fit a phone held upright and are never kept";
  if (!Valid(s.rivals, 1, kMaxRivals)) return "rivals must be 1 to 4";
  if (!Valid(s.moves, LevelDefinition::kMinMoves, LevelDefinition::kMaxMoves)) return "moves must be 1 to 3";
  if (!Valid(s.holes, 0, 4096) || !Valid(s.walls, 0, 64) || !Valid(s.friends, 0, 4096))
    return "holes, walls and friends must be ranges from 0";
  if (!Valid(s.rivalWeight, 1, LevelLoader::kMaxAuthoredWeight) || !Valid(s.cubes, 1, LevelLoader::kMaxAuthoredWeight))
    return "rival and cube weights must be ranges from 1";
  // {0, 0} turns the heavy rival off. A range such as 0-5 is refused because it would turn it on
  // and could still draw weight 0.
  if (!Valid(s.heavy, 0, LevelLoader::kMaxAuthoredWeight) || (s.heavy.lo == 0 && s.heavy.hi > 0))
    return "a heavy rival's weight must be a range from 1";
  // Written as a negated condition so that NaN, which fails each comparison, is refused too.
  if (!(s.shareMin >= 0 && s.shareMin <= s.shareMax && s.shareMax <= 1)) return "the share range must lie in 0-100%";
  if (s.margin && s.margin->lo > s.margin->hi) return "the margin range is empty";
  if (s.count < 1) return "count must be 1 or more";
  return "";
}

std::optional<std::string> LevelGenerator::Propose(std::uint64_t index) const {
  const GeneratorSettings& s = settings_;
  Random rng(s.seed, index);
  const int columns = rng.In(s.columns);
  const int rows = rng.In(s.rows);
  const int cells = columns * rows;
  std::vector<char> tile(static_cast<std::size_t>(cells), 1);
  auto at = [&](int c, int r) -> char& { return tile[static_cast<std::size_t>(r * columns + c)]; };

  // With `mirror`, every hole is cut on both sides of the middle column.
  auto cut = [&](int c, int r, char value) {
    at(c, r) = value;
    if (s.mirror) at(columns - 1 - c, r) = value;
  };
  for (int w = rng.In(s.walls); w > 0; --w) {
    // A wall across the board, never on its edge, with one or two doors. A
    // mirrored board only gets walls across, so they stay symmetric.
    const bool across = rows >= 3 && (s.mirror || columns < 3 || rng.Below(2) == 0);
    if ((across ? rows : columns) < 3) break;
    const int length = across ? columns : rows;
    const int line = 1 + rng.Below((across ? rows : columns) - 2);
    for (int k = 0; k < length; ++k) across ? cut(k, line, 0) : cut(line, k, 0);
    int lastDoor = 0;
    for (int d = 1 + rng.Below(2); d > 0; --d) {
      lastDoor = rng.Below(length);
      across ? cut(lastDoor, line, 1) : cut(line, lastDoor, 1);
    }
    // Mirrored doors come in pairs, and two pairs can open a narrow wall whole:
    // then the last one is closed again.
    bool open = true;
    for (int k = 0; k < length; ++k) open = open && (across ? at(k, line) : at(line, k));
    if (open) across ? cut(lastDoor, line, 0) : cut(line, lastDoor, 0);
  }
  for (int h = rng.In(s.holes); h > 0; --h) {
    const int k = rng.Below(cells);
    cut(k % columns, k / columns, 0);
  }

  std::vector<int> tiles;
  for (int k = 0; k < cells; ++k)
    if (tile[static_cast<std::size_t>(k)]) tiles.push_back(k);
  const int rivals = rng.In(s.rivals);
  const int friends = rng.In(s.friends);
  const int moves = rng.In(s.moves);
  if (static_cast<int>(tiles.size()) < rivals + friends + moves + 2) return std::nullopt;
  const std::vector<int> reach = Distances(tile, columns, rows, tiles.front());
  for (int k : tiles)
    if (reach[static_cast<std::size_t>(k)] < 0) return std::nullopt;  // the tiles fall apart

  std::vector<std::string> text(static_cast<std::size_t>(cells), "_");
  for (int k : tiles) text[static_cast<std::size_t>(k)] = ".";
  std::vector<int> free = tiles;
  auto take = [&](int pick) {
    const int k = free[static_cast<std::size_t>(pick)];
    free.erase(free.begin() + pick);
    return k;
  };
  int rival = 0;
  if (s.heavy.hi > 0) {
    // Far from the middle: among the tiles at least three quarters of the
    // greatest distance from the tile nearest the centre.
    int middle = tiles.front();
    double best = 1e9;
    for (int k : tiles) {
      const double dc = (k % columns) - (columns - 1) / 2.0, dr = (k / columns) - (rows - 1) / 2.0;
      if (dc * dc + dr * dr < best) best = dc * dc + dr * dr, middle = k;
    }
    const std::vector<int> dist = Distances(tile, columns, rows, middle);
    const int far = *std::max_element(dist.begin(), dist.end());
    std::vector<int> picks;
    for (std::size_t i = 0; i < free.size(); ++i)
      if (4 * dist[static_cast<std::size_t>(free[i])] >= 3 * far) picks.push_back(static_cast<int>(i));
    const int k = take(picks[static_cast<std::size_t>(rng.Below(static_cast<int>(picks.size())))]);
    text[static_cast<std::size_t>(k)] = std::string(1, kRivalLetters[rival++]) + std::to_string(rng.In(s.heavy));
  }
  for (; rival < rivals; ++rival) {
    // Rivals side by side read as one blob: try a few tiles for one with no rival next to it.
    int pick = rng.Below(static_cast<int>(free.size()));
    for (int attempt = 0;
         attempt < kSpacingAttempts && NextToRival(text, columns, rows, free[static_cast<std::size_t>(pick)]);
         ++attempt)
      pick = rng.Below(static_cast<int>(free.size()));
    const int k = take(pick);
    text[static_cast<std::size_t>(k)] = std::string(1, kRivalLetters[rival]) + std::to_string(rng.In(s.rivalWeight));
  }
  for (int f = 0; f < friends; ++f)
    text[static_cast<std::size_t>(take(rng.Below(static_cast<int>(free.size()))))] = "Y1";

  std::size_t width = 1;
  for (const std::string& t : text) width = std::max(width, t.size());
  std::string out = "name Generated " + std::to_string(columns) + "x" + std::to_string(rows) + "\nmoves " +
                    std::to_string(moves) + "\nvalues";
  for (int v = 0; v < LevelChecks::kTraySlots; ++v) out += " " + std::to_string(rng.In(s.cubes));
  out += "\ngrid\n";
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < columns; ++c) {
      const std::string& t = text[static_cast<std::size_t>(r * columns + c)];
      if (c > 0) line += std::string(width + 1 - text[static_cast<std::size_t>(r * columns + c - 1)].size(), ' ');
      line += t;
    }
    out += line + "\n";
  }
  return out;
}

std::optional<GeneratedLevel> LevelGenerator::Judge(std::uint64_t index, bool* solved) const {
  if (solved) *solved = false;
  const std::optional<std::string> text = Propose(index);
  if (!text) return std::nullopt;
  LevelLoadResult loaded = LevelLoader::Parse(*text, "proposal " + std::to_string(index));
  if (!loaded.level || !LevelChecks::Warnings(*loaded.level).empty()) return std::nullopt;
  if (solved) *solved = true;
  const SolveSummary summary = LevelSolver::Solve(*loaded.level);
  const GeneratorSettings& s = settings_;
  if (summary.stuck + summary.fullBeforeSpread > 0 || !summary.WinningDropsInSlotOrder()) return std::nullopt;
  const double share = summary.WinShare();
  if (share < s.shareMin || share > s.shareMax) return std::nullopt;
  if (s.margin && (summary.bestMargin < s.margin->lo || summary.bestMargin > s.margin->hi)) return std::nullopt;
  if (!LevelCurve::TieProblem(summary).empty()) return std::nullopt;
  std::string upgradeNote;
  if (loaded.level->CanAddCube()) {
    const double upgraded = LevelSolver::Solve(loaded.level->WithAddedCube()).WinShare();
    if (!LevelCurve::UpgradeProblem(share, upgraded).empty()) return std::nullopt;
    upgradeNote = ", " + Percent(upgraded) + " after +1 CUBE";
  }
  GeneratedLevel out;
  out.proposal = index;
  out.text = "# win share " + Percent(share) + " (" + std::to_string(summary.wins) + " of " +
             std::to_string(summary.placements) + "), best margin " + (summary.bestMargin > 0 ? "+" : "") +
             std::to_string(summary.bestMargin) + ", ties " + Percent(summary.TieShare()) + " of wins" + upgradeNote +
             "; seed " + std::to_string(s.seed) + " proposal " + std::to_string(index) +
             "\n# winning placement: " + LevelSolver::FormatSlotOrder(summary.winningDrops) + "\n" + *text;
  out.level = std::move(*loaded.level);
  out.summary = summary;
  return out;
}

GeneratorRun LevelGenerator::Run() const {
  GeneratorRun run;
  const auto start = std::chrono::steady_clock::now();
  const int threads = settings_.jobs > 0 ? settings_.jobs : BatchSolver::DefaultJobs();
  const std::uint64_t batch = kBatchPerThread * static_cast<std::uint64_t>(threads);
  std::vector<std::optional<GeneratedLevel>> results;
  // Chars rather than vector<bool>, whose packed bits would make threads writing neighbouring
  // flags race.
  std::vector<char> solvedFlags;
  while (run.proposed < settings_.maxProposals && static_cast<int>(run.kept.size()) < settings_.count) {
    const std::uint64_t first = run.proposed;
    // The last batch is cut to what is left: with 8 threads a batch is 256, so 20000 tries end
    // with one of 32.
    const std::uint64_t n = std::min(batch, settings_.maxProposals - first);
    results.assign(n, std::nullopt);
    solvedFlags.assign(n, 0);
    std::atomic<std::uint64_t> next{0};
    // The atomic counter gives each index to exactly one thread, and a slow proposal does not hold
    // up the others.
    auto work = [&] {
      for (std::uint64_t k = next++; k < n; k = next++) {
        bool solved = false;
        results[k] = Judge(first + k, &solved);
        solvedFlags[k] = solved;
      }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    run.proposed += n;
    // Boards beyond `count` are dropped in proposal order, so the kept ones do not depend on the
    // thread count. `proposed` and `solved` cover whole batches and can vary with it.
    for (std::uint64_t k = 0; k < n; ++k) {
      run.solved += solvedFlags[k];
      if (results[k] && static_cast<int>(run.kept.size()) < settings_.count) run.kept.push_back(std::move(*results[k]));
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

}  // namespace game
