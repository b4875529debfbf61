#pragma once
// Paints the board tile surfaces: one 256 x 256 texture per theme, each a
// rounded tile face with a bevel inside a thin darker gap, so a board of
// tiles tiles seamlessly. Stateless painter.
#include "tools/texgen/Canvas.h"

namespace texgen {

class ThemeTiles {
 public:
  static constexpr int kSize = 256;
  static constexpr int kThemeCount = 9;

  // 0 calm grey-blue, 1 wood, 2 grass, 3 sand, 4 ice, 5 marble, 6 stone,
  // 7 candy pastel, 8 night sky.
  static Canvas Paint(int theme);
};

}  // namespace texgen
