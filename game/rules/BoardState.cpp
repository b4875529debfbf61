#include "game/rules/BoardState.h"

#include <stdexcept>
#include <string>

namespace game {
namespace {
bool KnownOwner(BlockType type) {
  for (const OwnerInfo& o : kOwners)
    if (o.type == type) return true;
  return false;
}

std::vector<GridCoord> CoordsOf(std::span<const TileSetup> tiles) {
  std::vector<GridCoord> coords;
  coords.reserve(tiles.size());
  for (const TileSetup& t : tiles) coords.push_back(t.coord);
  return coords;
}
}  // namespace

BoardState::BoardState() : layout_(std::make_shared<BoardLayout>()) {
  owners_.assign(static_cast<std::size_t>(layout_->CellCount()), kNoTileCell);
  weights_.assign(owners_.size(), 0);
}

BoardState::BoardState(std::span<const TileSetup> tiles) : layout_(std::make_shared<BoardLayout>(CoordsOf(tiles))) {
  owners_.assign(static_cast<std::size_t>(layout_->CellCount()), kNoTileCell);
  weights_.assign(owners_.size(), 0);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const TileSetup& t = tiles[i];
    const std::int32_t cell = layout_->CellOf(static_cast<int>(i));
    if (t.owner == BlockType::Null) {
      owners_[cell] = kEmpty;
      ++emptyCount_;
      continue;
    }
    if (!KnownOwner(t.owner))
      throw std::invalid_argument("tile " + std::to_string(i) + ": unknown owner " +
                                  std::to_string(static_cast<int>(t.owner)));
    if (t.weight < 1)
      throw std::invalid_argument("tile " + std::to_string(i) + ": owned tile needs a weight of 1 or more");
    owners_[cell] = static_cast<std::int8_t>(t.owner);
    weights_[cell] = t.weight;
    sources_.push_back(static_cast<std::int32_t>(i));
  }
}

std::vector<GridCoord> BoardState::EmptyNeighbours(GridCoord coord) const {
  std::vector<GridCoord> out;
  for (std::int32_t n : layout_->NeighboursOf(coord))
    if (n != BoardLayout::kNoTile && IsEmpty(n)) out.push_back(layout_->Coord(n));
  return out;
}

bool BoardState::Place(GridCoord coord, std::int32_t weight) { return PlaceTile(layout_->IndexOf(coord), weight); }

bool BoardState::PlaceTile(int tile, std::int32_t weight) {
  // The range test comes before IsEmpty, which would index with the -1 that IndexOf returns for a
  // coordinate without a tile.
  if (tile < 0 || tile >= TileCount() || !IsEmpty(tile) || weight < 1) return false;
  const std::int32_t cell = layout_->CellOf(tile);
  owners_[cell] = static_cast<std::int8_t>(BlockType::Player);
  weights_[cell] = weight;
  sources_.push_back(tile);
  --emptyCount_;
  ++placements_;
  return true;
}

int BoardState::TakeBackPlacement() {
  if (placements_ == 0 || sources_.empty()) return -1;
  const std::int32_t tile = sources_.back();
  const std::int32_t cell = layout_->CellOf(tile);
  if (owners_[cell] != static_cast<std::int8_t>(BlockType::Player)) return -1;
  owners_[cell] = kEmpty;
  weights_[cell] = 0;
  sources_.pop_back();
  ++emptyCount_;
  --placements_;
  return tile;
}

void BoardState::ResetTo(const BoardState& other) {
  // The layout is taken along with the arrays, since their cell indices only make sense under it.
  layout_ = other.layout_;
  owners_ = other.owners_;
  weights_ = other.weights_;
  sources_ = other.sources_;
  emptyCount_ = other.emptyCount_;
  placements_ = other.placements_;
}

}  // namespace game
