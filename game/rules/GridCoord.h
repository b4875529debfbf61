#pragma once
// A tile's position on the board: column x and row y, both signed 32-bit,
// with y growing upward. A plain value; nobody owns it.
#include <cstdint>

namespace game {

struct GridCoord {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend constexpr bool operator==(GridCoord, GridCoord) = default;
};

}  // namespace game
