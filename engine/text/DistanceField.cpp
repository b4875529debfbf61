#include "engine/text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Stands in for "no target pixel": finite, so the envelope never computes inf - inf.
constexpr float kFar = 1e20f;

// Exact 1D squared distance transform (lower envelope of parabolas), after
// Felzenszwalb and Huttenlocher. `f` is replaced by the squared distances.
void Transform1D(std::vector<float>& f, int n, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z) {
  const auto intersection = [&](int q, int p) {
    return ((f[q] + float(q) * float(q)) - (f[p] + float(p) * float(p))) / (2.0f * float(q - p));
  };
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::infinity();
  z[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < n; ++q) {
    // z[0] is -inf, so this stops at k == 0 at the latest.
    float s = intersection(q, v[k]);
    while (s <= z[k]) {
      --k;
      s = intersection(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<float>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < float(q)) ++k;
    const float diff = float(q - v[k]);
    d[q] = diff * diff + f[v[k]];
  }
  std::copy(d.begin(), d.begin() + n, f.begin());
}

// Squared distance from each pixel centre to the nearest pixel where `target` holds.
std::vector<float> SquaredDistanceTo(const std::vector<bool>& target, int width, int height) {
  std::vector<float> grid(std::size_t(width) * height);
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = target[i] ? 0.0f : kFar;
  const int longest = std::max(width, height);
  std::vector<float> line(longest), scratch(longest), z(longest + 1);
  std::vector<int> v(longest);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) line[y] = grid[std::size_t(y) * width + x];
    Transform1D(line, height, scratch, v, z);
    for (int y = 0; y < height; ++y) grid[std::size_t(y) * width + x] = line[y];
  }
  for (int y = 0; y < height; ++y) {
    std::copy_n(grid.begin() + std::size_t(y) * width, width, line.begin());
    Transform1D(line, width, scratch, v, z);
    std::copy_n(line.begin(), width, grid.begin() + std::size_t(y) * width);
  }
  return grid;
}

}  // namespace

std::vector<std::uint8_t> DistanceField::FromMask(const std::vector<std::uint8_t>& mask, int width, int height,
                                                  int padding, std::uint8_t onEdge, float pixelDistScale) {
  const int outWidth = width + 2 * padding;
  const int outHeight = height + 2 * padding;
  std::vector<bool> inside(std::size_t(outWidth) * outHeight, false);
  bool anyInside = false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (mask[std::size_t(y) * width + x] != 0) {
        inside[std::size_t(y + padding) * outWidth + x + padding] = true;
        anyInside = true;
      }
    }
  }
  std::vector<std::uint8_t> field(inside.size(), 0);
  if (!anyInside) return field;
  std::vector<bool> outside(inside.size());
  for (std::size_t i = 0; i < inside.size(); ++i) outside[i] = !inside[i];
  const std::vector<float> toInside = SquaredDistanceTo(inside, outWidth, outHeight);
  const std::vector<float> toOutside = SquaredDistanceTo(outside, outWidth, outHeight);
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The mask edge lies half a pixel from the centres on either side of it.
    const float distance = inside[i] ? std::sqrt(toOutside[i]) - 0.5f : 0.5f - std::sqrt(toInside[i]);
    const float value = float(onEdge) + distance * pixelDistScale;
    field[i] = std::uint8_t(std::clamp(value, 0.0f, 255.0f));
  }
  return field;
}

}  // namespace engine
