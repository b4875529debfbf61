#pragma once
// The smaller levels of a texture image, each a 2x2 box filter of the level
// above, down to 1x1. Built on a loading thread where the image is decoded,
// so the upload on the render thread only copies.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class MipChain {
 public:
  // Levels 1.. of a tightly packed image with `channels` bytes per pixel.
  static std::vector<std::vector<uint8_t>> Build(std::span<const uint8_t> base, int width, int height, int channels);
  // Whether a chain built with the rows top first equals one built bottom
  // first: true when every level taller than one row has an even height.
  static bool SurvivesRowFlip(int height);
  // The size of level `level` of a width x height image: halved each level, never below 1.
  static glm::ivec2 LevelSize(int width, int height, size_t level);
};

}  // namespace engine
