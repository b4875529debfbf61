/*
 * Decides whether one board is a near copy of another by trying every mirror and turn of the
 * second against the first. Each level becomes a Grid of plain numbers, rivals are renamed to a
 * common form, and cells are then compared one by one. Compare keeps the closest match within the
 * allowed difference, or returns the default BoardLikeness when there is none.
 */
#include "tools/level_tool/BoardSimilarity.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {
namespace {

// Both markers are negative so that RenameRivals can tell them from owned cells by sign alone.
constexpr std::int64_t kHole = -2;
constexpr std::int64_t kEmptyCell = -1;

// Cells of a board by row (top first), as hole, empty or owner * 2^32 + weight.
struct Grid {
  int columns = 0;
  int rows = 0;
  std::vector<std::int64_t> cells;
  std::int64_t At(int c, int r) const { return cells[static_cast<std::size_t>(r * columns + c)]; }
};

Grid GridOf(const LevelDefinition& level) {
  Grid g{level.columns, level.rows, {}};
  // Every cell starts as a hole, so a position that no tile names stays one.
  g.cells.assign(static_cast<std::size_t>(g.columns * g.rows), kHole);
  for (const TileSetup& t : level.tiles) {
    // Tile y counts up from the bottom while grid rows count down from the top: with 5 rows, y 0
    // lands in row 4.
    const int r = level.rows - 1 - t.coord.y;
    if (t.coord.x < 0 || t.coord.x >= g.columns || r < 0 || r >= g.rows) continue;
    g.cells[static_cast<std::size_t>(r * g.columns + t.coord.x)] =
        t.owner == BlockType::Null ? kEmptyCell
                                   : (static_cast<std::int64_t>(t.owner) << 32) + static_cast<std::int64_t>(t.weight);
  }
  return g;
}

// Rivals renamed in order of first appearance, so boards that differ only in
// which colour sits where compare equal.
void RenameRivals(Grid& g) {
  // Indexed by the old owner number; 0 means not met yet, which is why new names start at 1.
  std::array<std::int64_t, kOwnerCount> rename{};
  std::int64_t nextName = 1;
  for (std::int64_t& cell : g.cells) {
    if (cell < 0) continue;
    const std::int64_t owner = cell >> 32;
    if (owner == static_cast<std::int64_t>(BlockType::Player)) continue;
    if (rename[static_cast<std::size_t>(owner)] == 0) rename[static_cast<std::size_t>(owner)] = nextName++;
    cell = (rename[static_cast<std::size_t>(owner)] << 32) + (cell & 0xffffffff);
  }
}

struct Transform {
  const char* name;
  bool swapsAxes;
  // Source cell of output (c, r) on a board of the source's size.
  void (*source)(int c, int r, int columns, int rows, int& sc, int& sr);
};

// Each entry maps an output cell back to its source. For "turned a quarter" on a board 3 wide and
// 2 high, output (0, 0) reads source (0, 1), so the bottom left corner moves to the top left.
constexpr std::array<Transform, 8> kTransforms{{
    {"as it is", false, [](int c, int r, int, int, int& sc, int& sr) { sc = c, sr = r; }},
    {"mirrored left-right", false, [](int c, int r, int w, int, int& sc, int& sr) { sc = w - 1 - c, sr = r; }},
    {"mirrored top-bottom", false, [](int c, int r, int, int h, int& sc, int& sr) { sc = c, sr = h - 1 - r; }},
    {"turned half way", false, [](int c, int r, int w, int h, int& sc, int& sr) { sc = w - 1 - c, sr = h - 1 - r; }},
    {"mirrored on the diagonal", true, [](int c, int r, int, int, int& sc, int& sr) { sc = r, sr = c; }},
    {"turned a quarter", true, [](int c, int r, int, int h, int& sc, int& sr) { sc = r, sr = h - 1 - c; }},
    {"turned three quarters", true, [](int c, int r, int w, int, int& sc, int& sr) { sc = w - 1 - r, sr = c; }},
    {"mirrored on the other diagonal", true,
     [](int c, int r, int w, int h, int& sc, int& sr) { sc = w - 1 - r, sr = h - 1 - c; }},
}};

Grid Apply(const Grid& g, const Transform& t) {
  Grid out{t.swapsAxes ? g.rows : g.columns, t.swapsAxes ? g.columns : g.rows, {}};
  out.cells.resize(g.cells.size());
  for (int r = 0; r < out.rows; ++r)
    for (int c = 0; c < out.columns; ++c) {
      int sc = 0, sr = 0;
      t.source(c, r, g.columns, g.rows, sc, sr);
      out.cells[static_cast<std::size_t>(r * out.columns + c)] = g.At(sc, sr);
    }
  return out;
}

}  // namespace

BoardLikeness BoardSimilarity::Compare(const LevelDefinition& a, const LevelDefinition& b) {
  Grid ga = GridOf(a);
  RenameRivals(ga);
  const Grid gb = GridOf(b);
  BoardLikeness best;
  for (const Transform& t : kTransforms) {
    Grid tb = Apply(gb, t);
    // A 3x2 board turned a quarter is 2x3, so for oblong boards of equal size only the four
    // entries that keep the axes get past this.
    if (tb.columns != ga.columns || tb.rows != ga.rows) continue;
    // Renaming has to follow the transform, because a mirror or turn changes which rival is met
    // first in reading order.
    RenameRivals(tb);
    int differing = 0;
    for (std::size_t i = 0; i < ga.cells.size() && differing <= kMaxDifferingCells; ++i)
      if (ga.cells[i] != tb.cells[i]) ++differing;
    // Only a strictly smaller difference replaces the best, so on a tie the earlier entry of
    // kTransforms is the one reported.
    if (differing <= kMaxDifferingCells && (!best.nearCopy || differing < best.differingCells)) {
      best = {true, differing, t.name};
      if (differing == 0) break;
    }
  }
  return best;
}

}  // namespace game
