/*
 * Looks for ways a loaded level can end unresolved, and for sizes or values that do not suit the
 * game. StuckFindings flood-fills the empty regions of a fresh board; CanGetStuck asks only
 * whether it found something, while Warnings adds the grid size and spare cube checks to its list.
 */
#include "game/rules/LevelChecks.h"

#include <vector>

#include "game/rules/BoardState.h"

namespace game {
namespace {
LevelError At(const LevelDefinition& level, SourcePos pos, const std::string& message) {
  return {level.file, pos.line, pos.column, "warning: " + message};
}
}  // namespace

std::vector<LevelError> LevelChecks::StuckFindings(const LevelDefinition& level) {
  std::vector<LevelError> out;
  const BoardState board = level.MakeBoard();
  const BoardLayout& layout = board.Layout();
  const int n = board.TileCount();
  const int empty = board.EmptyCount();
  // One finding covers the whole board here, so the regions are not scanned.
  if (empty == level.moves) {
    out.push_back(At(level, level.gridPos,
                     "the " + std::to_string(level.moves) +
                         " move(s) fill every empty tile, so nothing spreads and the level never resolves"));
    return out;
  }
  // An empty region fills when an owned tile touches it or a cube lands in it;
  // it can stay empty when the cubes fit elsewhere.
  std::vector<int> region(static_cast<std::size_t>(n), -1);
  std::vector<int> stack;
  int regions = 0;
  // The outer loop meets each region at its lowest tile index, which gives the warning its
  // position; tilePos must run parallel to tiles.
  for (int first = 0; first < n; ++first) {
    if (!board.IsEmpty(first) || region[first] >= 0) continue;
    int size = 0;
    bool touched = false;
    region[first] = regions;
    stack.assign(1, first);
    while (!stack.empty()) {
      const int t = stack.back();
      stack.pop_back();
      ++size;
      for (std::int32_t nb : layout.NeighboursOf(layout.Coord(t))) {
        if (nb == BoardLayout::kNoTile) continue;
        if (!board.IsEmpty(nb)) {
          touched = true;
        } else if (region[nb] < 0) {
          // Marked when pushed, not when popped, so a tile reachable from two sides is counted
          // once in size.
          region[nb] = regions;
          stack.push_back(nb);
        }
      }
    }
    ++regions;
    // The difference is the room outside this region. With 2 moves and 5 empty tiles, a region of
    // 3 leaves 2 outside, enough for both cubes, so it is reported; a region of 4 leaves 1, so a
    // cube must land in it.
    if (!touched && empty - size >= level.moves)
      out.push_back(At(level, level.tilePos[static_cast<std::size_t>(first)],
                       "this empty region of " + std::to_string(size) +
                           " tile(s) touches no owned tile; unless a cube lands in it, it stays empty and the "
                           "level never resolves"));
  }
  return out;
}

bool LevelChecks::CanGetStuck(const LevelDefinition& level) { return !StuckFindings(level).empty(); }

std::vector<LevelError> LevelChecks::Warnings(const LevelDefinition& level) {
  std::vector<LevelError> out = StuckFindings(level);
  if (level.columns > kMaxPortraitColumns || level.rows > kMaxPortraitRows)
    out.push_back(At(level, level.gridPos,
                     "grid is " + std::to_string(level.columns) + "x" + std::to_string(level.rows) +
                         "; a phone held upright shows at most " + std::to_string(kMaxPortraitColumns) + "x" +
                         std::to_string(kMaxPortraitRows)));
  // Slots count from 0, so slot `moves` is the first one past the level's own cubes: 2 moves need
  // a third value.
  if (level.moves < kTraySlots && static_cast<int>(level.values.size()) <= level.moves)
    out.push_back(At(level, level.valuesPos,
                     "values has no weight for slot " + std::to_string(level.moves) +
                         ", so the extra-move upgrade cannot add a cube"));
  return out;
}

}  // namespace game
