#pragma once
// Signed distance fields from coverage masks, encoded the way stb_truetype
// encodes its glyph fields (onedge value plus distance times a scale), so
// glyphs that did not come from a TTF share the atlas and the shader.
#include <cstdint>
#include <vector>

namespace engine {

class DistanceField {
 public:
  // `mask` holds width*height bytes, non-zero meaning inside the shape. The
  // result is (width + 2*padding) x (height + 2*padding) bytes, rows top first:
  // onEdge + distance * pixelDistScale, positive inside, clamped to 0..255.
  static std::vector<std::uint8_t> FromMask(const std::vector<std::uint8_t>& mask, int width, int height, int padding,
                                            std::uint8_t onEdge, float pixelDistScale);
};

}  // namespace engine
