#include "engine/render/MipChain.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

std::vector<std::vector<uint8_t>> MipChain::Build(std::span<const uint8_t> base, int width, int height, int channels) {
  std::vector<std::vector<uint8_t>> levels;
  if (width <= 0 || height <= 0 || channels <= 0 ||
      base.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
    return levels;
  const uint8_t* src = base.data();
  int w = width, h = height;
  while (w > 1 || h > 1) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uint8_t> next(static_cast<size_t>(nw) * nh * channels);
    const size_t stride = static_cast<size_t>(w) * channels;
    for (int y = 0; y < nh; ++y) {
      const uint8_t* row0 = src + static_cast<size_t>(std::min(h - 1, y * 2)) * stride;
      const uint8_t* row1 = src + static_cast<size_t>(std::min(h - 1, y * 2 + 1)) * stride;
      uint8_t* out = next.data() + static_cast<size_t>(y) * nw * channels;
      for (int x = 0; x < nw; ++x) {
        const size_t a = static_cast<size_t>(std::min(w - 1, x * 2)) * channels;
        const size_t b = static_cast<size_t>(std::min(w - 1, x * 2 + 1)) * channels;
        for (int c = 0; c < channels; ++c) {
          const int sum = row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c];
          out[static_cast<size_t>(x) * channels + c] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    }
    levels.push_back(std::move(next));
    src = levels.back().data();
    w = nw;
    h = nh;
  }
  return levels;
}

bool MipChain::SurvivesRowFlip(int height) {
  // 8 passes through 4 and 2, but 12 reaches 3, where the filter drops the last row and a flipped
  // image would lose the opposite one.
  for (int h = height; h > 1; h /= 2)
    if (h % 2 != 0) return false;
  return height > 0;
}

glm::ivec2 MipChain::LevelSize(int width, int height, size_t level) {
  return glm::max(glm::ivec2(width >> level, height >> level), glm::ivec2(1));
}

}  // namespace engine
