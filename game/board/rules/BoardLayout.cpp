/*
 * Gives every tile coordinate an index once, at construction, and works out all neighbour lists
 * from it up front. A compact board uses a flat array over its bounding box, a scattered one a
 * hash map, and Lookup hides the difference from its callers. The index has to be complete before
 * the neighbours are filled, because they are found through it.
 */
#include "game/board/rules/BoardLayout.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {
// A bounding box this many times larger than the tile count (plus some slack
// for small boards) falls back to a hash index, so a few tiles with huge
// coordinates cannot ask for gigabytes.
constexpr std::int64_t kDenseAreaPerTile = 16;
constexpr std::int64_t kDenseAreaSlack = 4096;

// Narrowing to 32 bits first keeps a negative y from spreading its sign bits over x's half: (1,
// -1) becomes 0x00000001FFFFFFFF.
std::uint64_t Key(std::int64_t x, std::int64_t y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
         static_cast<std::uint32_t>(y);
}

bool InInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}
}  // namespace

BoardLayout::BoardLayout(std::vector<GridCoord> coords) : coords_(std::move(coords)) {
  if (!coords_.empty()) {
    min_ = max_ = coords_.front();
    for (GridCoord c : coords_) {
      min_.x = std::min(min_.x, c.x);
      min_.y = std::min(min_.y, c.y);
      max_.x = std::max(max_.x, c.x);
      max_.y = std::max(max_.y, c.y);
    }
    width_ = static_cast<std::int64_t>(max_.x) - min_.x + 1;
    height_ = static_cast<std::int64_t>(max_.y) - min_.y + 1;
  }
  const std::int64_t n = static_cast<std::int64_t>(coords_.size());
  // Compare without multiplying width by height: both can be near 2^32.
  const std::int64_t limit = n * kDenseAreaPerTile + kDenseAreaSlack;
  // Ten tiles give a limit of 4256. With a width of 100, 4256 / 100 = 42, so 42 rows are dense and
  // 43 are not. The zero test covers the empty layout and guards the division.
  dense_ = width_ == 0 || (width_ <= limit && height_ <= limit / width_);
  if (dense_) {
    cells_.assign(static_cast<std::size_t>(width_ * height_), kNoTile);
    for (std::int32_t i = 0; i < n; ++i) {
      const GridCoord c = coords_[i];
      cells_[static_cast<std::size_t>((static_cast<std::int64_t>(c.y) - min_.y) * width_ + (c.x - min_.x))] = i;
    }
  } else {
    sparse_.reserve(coords_.size());
    for (std::int32_t i = 0; i < n; ++i) sparse_[Key(coords_[i].x, coords_[i].y)] = i;
  }
  neighbours_.resize(coords_.size());
  for (std::size_t i = 0; i < coords_.size(); ++i) neighbours_[i] = NeighboursOf(coords_[i]);
}

int BoardLayout::Lookup(std::int64_t x, std::int64_t y) const {
  // A neighbour of a tile at the edge of the 32-bit range falls outside it; Key would wrap it
  // round to the opposite edge.
  if (!InInt32(x) || !InInt32(y)) return kNoTile;
  if (dense_) {
    const std::int64_t dx = x - min_.x;
    const std::int64_t dy = y - min_.y;
    if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) return kNoTile;
    return cells_[static_cast<std::size_t>(dy * width_ + dx)];
  }
  const auto it = sparse_.find(Key(x, y));
  return it == sparse_.end() ? kNoTile : it->second;
}

int BoardLayout::IndexOf(GridCoord coord) const { return Lookup(coord.x, coord.y); }

std::array<std::int32_t, 4> BoardLayout::NeighboursOf(GridCoord coord) const {
  std::array<std::int32_t, 4> out{};
  for (std::size_t k = 0; k < kNeighbourOffsets.size(); ++k)
    out[k] = Lookup(static_cast<std::int64_t>(coord.x) + kNeighbourOffsets[k].x,
                    static_cast<std::int64_t>(coord.y) + kNeighbourOffsets[k].y);
  return out;
}

}  // namespace game
