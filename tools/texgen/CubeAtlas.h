#pragma once
// Paints the cube face atlas: an 8 x 8 grid where column c is cube colour c
// and row r is shop skin r (row 0, the plain face, at the bottom of the image
// because the game samples with v = 0 at the bottom). Stateless painter.
#include "tools/texgen/Canvas.h"
#include "tools/texgen/Image.h"

namespace texgen {

class CubeAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kCell = 128;
  static constexpr int kSkinCount = 8;
  // Outer ring of every cell that repeats the face's edge colour.
  static constexpr int kMargin = 4;

  static Image Paint();
  // One whole face of the given colour and skin, kCell x kCell, image-top up.
  static Canvas PaintFace(Rgba colour, int skin);
};

}  // namespace texgen
