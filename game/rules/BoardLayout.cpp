#include "game/rules/BoardLayout.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {
// A bounding box this many times larger than the tile count (plus some slack
// for small boards) falls back to table cells, so a few tiles with huge
// coordinates cannot ask for gigabytes.
constexpr std::int64_t kGridAreaPerTile = 16;
constexpr std::int64_t kGridAreaSlack = 4096;

std::uint64_t Key(std::int64_t x, std::int64_t y) {
  // Narrowing to 32 unsigned bits first stops a negative y from sign-extending over x's half: (-1,
  // 2) becomes 0xFFFFFFFF00000002.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

bool InInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}
}  // namespace

BoardLayout::BoardLayout(std::vector<GridCoord> coords) : coords_(std::move(coords)) {
  const std::int64_t n = static_cast<std::int64_t>(coords_.size());
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (n > 0) {
    GridCoord max = min_ = coords_.front();
    for (GridCoord c : coords_) {
      min_.x = std::min(min_.x, c.x);
      min_.y = std::min(min_.y, c.y);
      max.x = std::max(max.x, c.x);
      max.y = std::max(max.y, c.y);
    }
    width = static_cast<std::int64_t>(max.x) - min_.x + 1;
    height = static_cast<std::int64_t>(max.y) - min_.y + 1;
  }
  // Compare without multiplying: both sides can be near 2^32.
  const std::int64_t limit = n * kGridAreaPerTile + kGridAreaSlack;
  grid_ = width + 2 <= limit && height + 2 <= limit / (width + 2);
  tileCell_.resize(coords_.size());
  if (grid_) {
    stride_ = width + 2;
    rows_ = height + 2;
    cellTile_.assign(static_cast<std::size_t>(stride_ * rows_ + 1), kNoTile);
    for (std::int32_t i = 0; i < n; ++i) {
      const GridCoord c = coords_[i];
      const std::int64_t cell = (static_cast<std::int64_t>(c.y) - min_.y + 1) * stride_ + (c.x - min_.x + 1);
      if (cellTile_[cell] != kNoTile) {
        grid_ = false;  // two tiles would share one cell's state
        break;
      }
      cellTile_[cell] = i;
      tileCell_[i] = static_cast<std::int32_t>(cell);
    }
  }
  if (grid_) {
    steps_ = {static_cast<std::int32_t>(stride_), 1, static_cast<std::int32_t>(-stride_), -1};
    return;
  }
  stride_ = rows_ = 0;
  sparse_.reserve(coords_.size());
  for (std::int32_t i = 0; i < n; ++i) sparse_[Key(coords_[i].x, coords_[i].y)] = i;
  const std::int32_t spare = static_cast<std::int32_t>(n);
  cellTile_.assign(static_cast<std::size_t>(n + 1), kNoTile);
  cellNeighbours_.assign(static_cast<std::size_t>(n + 1), {spare, spare, spare, spare});
  for (std::int32_t i = 0; i < n; ++i) {
    tileCell_[i] = i;
    cellTile_[i] = i;
    const auto around = NeighboursOf(coords_[i]);
    for (std::size_t k = 0; k < around.size(); ++k) cellNeighbours_[i][k] = around[k] == kNoTile ? spare : around[k];
  }
}

int BoardLayout::Lookup(std::int64_t x, std::int64_t y) const {
  // A neighbour of a tile at the edge of the 32-bit range can lie outside it; Key would wrap it to
  // the opposite edge.
  if (!InInt32(x) || !InInt32(y)) return kNoTile;
  if (grid_) {
    const std::int64_t dx = x - min_.x + 1;
    const std::int64_t dy = y - min_.y + 1;
    if (dx < 1 || dy < 1 || dx >= stride_ - 1 || dy >= rows_ - 1) return kNoTile;
    return cellTile_[static_cast<std::size_t>(dy * stride_ + dx)];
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
