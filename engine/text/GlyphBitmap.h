#pragma once
// A glyph's distance field before packing, as produced by a glyph source
// (the TTF rasteriser or the built-in set). The Font consumes and packs these.
#include <cstdint>
#include <vector>

namespace engine {

struct GlyphBitmap {
  char32_t codepoint = 0;
  // Atlas-pixel metrics at the source's base size; offsets are from the pen on
  // the baseline to the bitmap's top-left corner, y DOWN (stb_truetype's way).
  float advancePixels = 0.0f;
  float bearingPixels = 0.0f;
  int offsetX = 0;
  int offsetY = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> field;  // width*height bytes, rows top first; empty for blank glyphs
};

}  // namespace engine
