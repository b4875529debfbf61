#pragma once
// The fixed shape of one board: every tile's coordinate in authored order and
// the cells that hold per-tile state. Built once per level and shared
// (read-only) by every BoardState played on it.
//
// Compact boards use a padded bounding-box grid of cells, so a neighbour is a
// fixed step away and the spread runs like a fill on a flat array. Far-flung
// coordinates (or a coordinate given twice) fall back to one cell per tile
// with a neighbour table. Either way the last cell is never a tile.
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "game/rules/GridCoord.h"

namespace game {

class BoardLayout {
 public:
  static constexpr int kNoTile = -1;
  // The neighbour order every rule uses: up, right, down, left.
  static constexpr std::array<GridCoord, 4> kNeighbourOffsets{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

  BoardLayout() : BoardLayout(std::vector<GridCoord>{}) {}
  // Tiles keep the order given. A coordinate given twice indexes the later tile;
  // the earlier one still counts as a tile but can never be reached by coordinate.
  explicit BoardLayout(std::vector<GridCoord> coords);

  int TileCount() const { return static_cast<int>(coords_.size()); }
  GridCoord Coord(int tile) const { return coords_[tile]; }

  // kNoTile for coordinates without a tile.
  int IndexOf(GridCoord coord) const;
  // The four tiles around any coordinate (kNoTile where missing), in neighbour order.
  std::array<std::int32_t, 4> NeighboursOf(GridCoord coord) const;

  // Cells: where BoardState keeps a tile's owner and weight.
  int CellCount() const { return static_cast<int>(cellTile_.size()); }
  std::int32_t CellOf(int tile) const { return tileCell_[tile]; }
  std::int32_t TileAt(int cell) const { return cellTile_[cell]; }
  bool UsesGridCells() const { return grid_; }
  // Grid cells: the cell steps to the four neighbours, in neighbour order.
  const std::array<std::int32_t, 4>& CellSteps() const { return steps_; }
  // Table cells: the four neighbour cells of a cell (the spare last cell where missing).
  const std::array<std::int32_t, 4>& CellNeighbours(int cell) const { return cellNeighbours_[cell]; }

 private:
  int Lookup(std::int64_t x, std::int64_t y) const;

  std::vector<GridCoord> coords_;
  std::vector<std::int32_t> tileCell_;
  std::vector<std::int32_t> cellTile_;  // kNoTile for padding and the spare cell
  GridCoord min_{};                     // the bounding box's low corner: where cells are counted from
  bool grid_ = true;
  std::int64_t stride_ = 0;  // grid: padded row length
  std::int64_t rows_ = 0;    // grid: padded row count
  std::array<std::int32_t, 4> steps_{};
  std::vector<std::array<std::int32_t, 4>> cellNeighbours_;
  std::unordered_map<std::uint64_t, std::int32_t> sparse_;
};

}  // namespace game
