#pragma once
// One play of a board: the owner and weight of every tile, and the spread's
// sources in order. Shares its BoardLayout; copying a state is cheap, so
// solvers keep one start state and reset a scratch copy from it.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "game/rules/BlockType.h"
#include "game/rules/BoardLayout.h"
#include "game/rules/GridCoord.h"

namespace game {

struct TileSetup {
  GridCoord coord;
  BlockType owner = BlockType::Null;
  std::int32_t weight = 0;  // ignored for empty tiles
};

class BoardState {
 public:
  BoardState();
  // Tiles in authored order. Throws std::invalid_argument for an owner outside
  // the owner table or an owned tile with a weight below 1.
  explicit BoardState(std::span<const TileSetup> tiles);

  const BoardLayout& Layout() const { return *layout_; }
  int TileCount() const { return layout_->TileCount(); }
  int IndexOf(GridCoord coord) const { return layout_->IndexOf(coord); }
  GridCoord Coord(int tile) const { return layout_->Coord(tile); }
  BlockType Owner(int tile) const { return static_cast<BlockType>(owners_[layout_->CellOf(tile)]); }
  std::int32_t Weight(int tile) const { return weights_[layout_->CellOf(tile)]; }
  bool IsEmpty(int tile) const { return owners_[layout_->CellOf(tile)] == kEmpty; }
  int EmptyCount() const { return emptyCount_; }

  // The empty tiles around `coord` (which need not hold a tile), as coordinates,
  // in the order up, right, down, left; missing and owned tiles are skipped.
  std::vector<GridCoord> EmptyNeighbours(GridCoord coord) const;

  // A player cube of `weight` dropped on `coord`. Refused (false, nothing
  // changes) when there is no tile there, the tile is owned or weight < 1.
  bool Place(GridCoord coord, std::int32_t weight);
  bool PlaceTile(int tile, std::int32_t weight);
  // Takes back the last placement, before any spread: its tile is empty again
  // and it is no longer a source. Returns that tile, or -1 with none to take.
  int TakeBackPlacement();
  // What a spread step sets: the target takes the source's owner and weight + 1.
  // Refused (false) when the target is already owned or the source is empty.
  bool Capture(int sourceTile, int targetTile) {
    return CaptureCell(layout_->CellOf(sourceTile), layout_->CellOf(targetTile));
  }

  // Tiles that started owned, in authored order, then placements in order.
  std::span<const std::int32_t> Sources() const { return sources_; }
  int Placements() const { return placements_; }

  // Back to `other`'s tiles and sources without giving up this state's buffers.
  void ResetTo(const BoardState& other);

 private:
  friend class WaveSpread;

  // Owners are kept a byte per cell: the spread over a large board is bound by memory.
  static constexpr std::int8_t kEmpty = static_cast<std::int8_t>(BlockType::Null);
  static constexpr std::int8_t kNoTileCell = -2;  // padding: never empty, never captured

  // Inline: the spread calls it for every neighbour of every tile.
  bool CaptureCell(std::int32_t source, std::int32_t target) {
    if (owners_[target] != kEmpty || owners_[source] < 0) return false;
    owners_[target] = owners_[source];
    const std::int32_t w = weights_[source];
    // Saturate: a source already at the largest weight cannot overflow.
    weights_[target] = w == std::numeric_limits<std::int32_t>::max() ? w : w + 1;
    --emptyCount_;
    return true;
  }

  std::shared_ptr<const BoardLayout> layout_;
  std::vector<std::int8_t> owners_;    // by cell
  std::vector<std::int32_t> weights_;  // by cell
  std::vector<std::int32_t> sources_;  // tiles
  int emptyCount_ = 0;
  int placements_ = 0;
};

}  // namespace game
