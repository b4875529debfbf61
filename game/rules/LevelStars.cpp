#include "game/rules/LevelStars.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "game/rules/TextLines.h"

namespace game {
namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Mix(std::uint64_t& h, std::int64_t value) {
  for (int i = 0; i < 8; ++i) {
    h ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xffu;
    h *= kFnvPrime;
  }
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <class T>
bool ParseNumber(std::string_view s, T& out, int base = 10) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

StarThresholds LevelStars::FromBestMargin(std::int64_t bestMargin) {
  if (bestMargin <= 0) return {0, 0};
  std::int64_t clear = std::max<std::int64_t>(1, (bestMargin + 1) / 2);
  return {std::min(clear, bestMargin), bestMargin};
}

StarThresholds LevelStars::Solve(const LevelDefinition& level) {
  const SolveSummary s = LevelSolver::Solve(level);
  // A board too large to solve, or one nobody can win: every win is the best seen.
  if (s.gaveUp || s.placements == 0) return {0, 0};
  return FromBestMargin(s.bestMargin);
}

int LevelStars::Stars(bool won, std::int64_t margin, const StarThresholds& t) {
  if (!won) return 0;
  if (margin >= t.three) return 3;
  if (margin >= t.two) return 2;
  return 1;
}

std::uint64_t LevelStars::Fingerprint(const LevelDefinition& level) {
  std::uint64_t h = kFnvOffset;
  Mix(h, level.moves);
  Mix(h, static_cast<std::int64_t>(level.values.size()));
  for (std::int32_t v : level.values) Mix(h, v);
  Mix(h, level.columns);
  Mix(h, level.rows);
  for (const TileSetup& t : level.tiles) {
    Mix(h, t.coord.x);
    Mix(h, t.coord.y);
    Mix(h, static_cast<std::int64_t>(t.owner));
    Mix(h, t.owner == BlockType::Null ? 0 : t.weight);
  }
  return h;
}

std::string LevelStars::TableLine(const std::string& file, const LevelDefinition& level, const StarThresholds& t) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fingerprint(level)));
  return file + ' ' + std::to_string(t.two) + ' ' + std::to_string(t.three) + ' ' + hex;
}

std::map<std::string, StarTableEntry> LevelStars::ParseTable(std::string_view text, const std::string& file,
                                                             std::vector<LevelError>& errors) {
  std::map<std::string, StarTableEntry> table;
  TextLines::ForEach(text, [&](std::string_view line, int lineNo) {
    if (line.empty() || line.front() == '#') return;
    const std::vector<std::string_view> w = Words(line);
    StarTableEntry entry;
    if (w.size() != 4 || !ParseNumber(w[1], entry.thresholds.two) || !ParseNumber(w[2], entry.thresholds.three) ||
        !ParseNumber(w[3], entry.fingerprint, 16) || entry.thresholds.two < 0 ||
        entry.thresholds.two > entry.thresholds.three) {
      errors.push_back({file, lineNo, 1, "expected 'FILE TWO THREE FINGERPRINT' with 0 <= TWO <= THREE"});
      return;
    }
    table[std::string(w[0])] = entry;
  });
  return table;
}

}  // namespace game
