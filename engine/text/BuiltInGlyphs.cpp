#include "engine/text/BuiltInGlyphs.h"

#include <algorithm>
#include <cmath>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/text/DistanceField.h"

namespace engine {
namespace {

constexpr char kFirst = 0x20;
constexpr char kLast = 0x7E;
// stb_easy_font puts the baseline this many cells below the top of a line.
constexpr int kBaselineCell = 7;
// Enough vertex room for the busiest glyph (about 20 quads of 64 bytes).
constexpr int kVertexBufferBytes = 4096;
// Three float coordinates and a four-byte colour; only x and y are read back.
constexpr int kBytesPerVertex = 16;
constexpr int kVerticesPerQuad = 4;

}  // namespace

std::vector<GlyphBitmap> BuiltInGlyphs::Build(int padding, std::uint8_t onEdge, float pixelDistScale) {
  std::vector<GlyphBitmap> bitmaps;
  char vertices[kVertexBufferBytes];
  for (char c = kFirst; c <= kLast; ++c) {
    GlyphBitmap bitmap;
    bitmap.codepoint = char32_t(c);
    char text[2] = {c, '\0'};
    bitmap.advancePixels = float(stb_easy_font_width(text) * kPixelsPerCell);
    const int quads = stb_easy_font_print(0.0f, 0.0f, text, nullptr, vertices, sizeof(vertices));
    if (quads == 0) {
      bitmaps.push_back(std::move(bitmap));
      continue;
    }
    // Quad corners lie on whole cells; find the ink box, then fill it per quad.
    const auto corner = [&](int quad, int vertex) {
      const float* v = reinterpret_cast<const float*>(vertices + (quad * kVerticesPerQuad + vertex) * kBytesPerVertex);
      return std::pair<int, int>{int(std::lround(v[0])), int(std::lround(v[1]))};
    };
    int minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
    for (int q = 0; q < quads; ++q) {
      for (int v = 0; v < kVerticesPerQuad; ++v) {
        const auto [x, y] = corner(q, v);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
    }
    const int width = (maxX - minX) * kPixelsPerCell;
    const int height = (maxY - minY) * kPixelsPerCell;
    std::vector<std::uint8_t> mask(std::size_t(width) * height, 0);
    for (int q = 0; q < quads; ++q) {
      const auto [x0, y0] = corner(q, 0);
      const auto [x1, y1] = corner(q, 2);
      for (int y = (std::min(y0, y1) - minY) * kPixelsPerCell; y < (std::max(y0, y1) - minY) * kPixelsPerCell; ++y) {
        for (int x = (std::min(x0, x1) - minX) * kPixelsPerCell; x < (std::max(x0, x1) - minX) * kPixelsPerCell; ++x) {
          mask[std::size_t(y) * width + x] = 1;
        }
      }
    }
    bitmap.field = DistanceField::FromMask(mask, width, height, padding, onEdge, pixelDistScale);
    bitmap.width = width + 2 * padding;
    bitmap.height = height + 2 * padding;
    bitmap.bearingPixels = float(minX * kPixelsPerCell);
    bitmap.offsetX = minX * kPixelsPerCell - padding;
    bitmap.offsetY = (minY - kBaselineCell) * kPixelsPerCell - padding;
    bitmaps.push_back(std::move(bitmap));
  }
  return bitmaps;
}

}  // namespace engine
