#pragma once
// The fixed shape of one board: every tile's coordinate in authored order, the
// coordinate-to-tile index and each tile's four neighbour slots. Built once per
// level and shared (read-only) by every BoardState played on it.
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "game/board/rules/GridCoord.h"

namespace game {

class BoardLayout {
 public:
  static constexpr int kNoTile = -1;
  // The neighbour order every rule uses: up, right, down, left.
  static constexpr std::array<GridCoord, 4> kNeighbourOffsets{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

  BoardLayout() = default;
  // Tiles keep the order given. A coordinate given twice indexes the later tile;
  // the earlier one still counts as a tile but can never be reached by coordinate.
  explicit BoardLayout(std::vector<GridCoord> coords);

  int TileCount() const { return static_cast<int>(coords_.size()); }
  GridCoord Coord(int tile) const { return coords_[tile]; }
  std::span<const GridCoord> Coords() const { return coords_; }

  // kNoTile for coordinates without a tile.
  int IndexOf(GridCoord coord) const;

  // The four tiles around `tile` in neighbour order, kNoTile where missing.
  const std::array<std::int32_t, 4>& Neighbours(int tile) const { return neighbours_[tile]; }
  // The four tiles around any coordinate, even one without a tile.
  std::array<std::int32_t, 4> NeighboursOf(GridCoord coord) const;

  // Bounding box of all tiles (all zero for an empty layout).
  GridCoord Min() const { return min_; }
  GridCoord Max() const { return max_; }
  bool UsesDenseIndex() const { return dense_; }

 private:
  int Lookup(std::int64_t x, std::int64_t y) const;

  std::vector<GridCoord> coords_;
  std::vector<std::array<std::int32_t, 4>> neighbours_;
  GridCoord min_{};
  GridCoord max_{};
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  bool dense_ = true;
  std::vector<std::int32_t> cells_;                       // dense: bounding box, row-major
  std::unordered_map<std::uint64_t, std::int32_t> sparse_;  // far-flung coordinates
};

}  // namespace game
