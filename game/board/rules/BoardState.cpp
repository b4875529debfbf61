/*
 * Holds who owns each tile and with what weight, in parallel arrays indexed like the layout's
 * tiles. Placing and capturing are the two ways an empty tile gains an owner, and both lower the
 * empty count so that it always matches the array. Authored owned tiles and later placements are
 * also listed as sources, in order, which is where a spread begins; captured tiles are not.
 */
#include "game/board/rules/BoardState.h"

#include <limits>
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

BoardState::BoardState() : layout_(std::make_shared<BoardLayout>()) {}

BoardState::BoardState(std::span<const TileSetup> tiles)
    : layout_(std::make_shared<BoardLayout>(CoordsOf(tiles))) {
  owners_.reserve(tiles.size());
  weights_.reserve(tiles.size());
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const TileSetup& t = tiles[i];
    // An empty tile is stored with weight 0, whatever weight its setup gave.
    if (t.owner == BlockType::Null) {
      owners_.push_back(BlockType::Null);
      weights_.push_back(0);
      ++emptyCount_;
      continue;
    }
    if (!KnownOwner(t.owner))
      throw std::invalid_argument("tile " + std::to_string(i) + ": unknown owner " +
                                  std::to_string(static_cast<int>(t.owner)));
    if (t.weight < 1)
      throw std::invalid_argument("tile " + std::to_string(i) + ": owned tile needs a weight of 1 or more");
    owners_.push_back(t.owner);
    weights_.push_back(t.weight);
    sources_.push_back(static_cast<std::int32_t>(i));
  }
}

// The coordinate itself need not have a tile; results come in the layout's neighbour order.
std::vector<GridCoord> BoardState::EmptyNeighbours(GridCoord coord) const {
  std::vector<GridCoord> out;
  for (std::int32_t n : layout_->NeighboursOf(coord))
    if (n != BoardLayout::kNoTile && owners_[n] == BlockType::Null) out.push_back(layout_->Coord(n));
  return out;
}

// A coordinate without a tile becomes -1, which PlaceTile refuses.
bool BoardState::Place(GridCoord coord, std::int32_t weight) { return PlaceTile(layout_->IndexOf(coord), weight); }

bool BoardState::PlaceTile(int tile, std::int32_t weight) {
  // Every check comes before the first write, so a refused placement leaves the state unchanged.
  if (tile < 0 || tile >= TileCount() || owners_[tile] != BlockType::Null || weight < 1) return false;
  owners_[tile] = BlockType::Player;
  weights_[tile] = weight;
  sources_.push_back(tile);
  --emptyCount_;
  ++placements_;
  return true;
}

// Both indices must be valid tiles, as no range is checked here. The target gets the source's
// owner and one more weight: a 5 captures as a 6.
bool BoardState::Capture(int source, int target) {
  if (owners_[target] != BlockType::Null || owners_[source] == BlockType::Null) return false;
  owners_[target] = owners_[source];
  const std::int32_t w = weights_[source];
  // Saturate: a source already at the largest weight cannot overflow.
  weights_[target] = w == std::numeric_limits<std::int32_t>::max() ? w : w + 1;
  --emptyCount_;
  return true;
}

void BoardState::ResetTo(const BoardState& other) {
  // Only the pointer is copied, so both states share one layout; owners, weights and sources are
  // copied in full.
  layout_ = other.layout_;
  owners_ = other.owners_;
  weights_ = other.weights_;
  sources_ = other.sources_;
  emptyCount_ = other.emptyCount_;
  placements_ = other.placements_;
}

}  // namespace game
