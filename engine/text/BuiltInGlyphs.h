#pragma once
// The glyph set used when no TTF can be loaded: printable ASCII built from
// stb_easy_font's stroke segments, rasterised and turned into distance fields
// encoded like the TTF ones. Stateless; callers own the returned bitmaps.
#include <cstdint>
#include <vector>

#include "engine/text/GlyphBitmap.h"

namespace engine {

class BuiltInGlyphs {
 public:
  // stb_easy_font draws on a grid: capitals are 7 cells tall, descenders reach
  // 2 below the baseline and lines are 12 apart. One em is 10 cells.
  static constexpr int kCellsPerEm = 10;
  static constexpr int kPixelsPerCell = 5;
  static constexpr float kBasePixelSize = float(kCellsPerEm * kPixelsPerCell);
  static constexpr float kAscent = 0.9f;
  static constexpr float kDescent = -0.3f;

  static std::vector<GlyphBitmap> Build(int padding, std::uint8_t onEdge, float pixelDistScale);
};

}  // namespace engine
