#include "tools/texgen/Noise.h"

#include <stb_perlin.h>

namespace texgen::noise {

namespace {

constexpr float kLacunarity = 2.0f;
constexpr float kGain = 0.5f;
constexpr float kSeedSpacing = 17.31f;  // z offset between independent layers

}  // namespace

float Fbm(glm::vec2 p, int octaves, int seed) {
  // Perlin noise is zero at whole-number lattice points; the 0.5 keeps seed 0's first octave off
  // such a plane.
  return stb_perlin_fbm_noise3(p.x, p.y, seed * kSeedSpacing + 0.5f, kLacunarity, kGain, octaves);
}

float Turbulence(glm::vec2 p, int octaves, int seed) {
  return stb_perlin_turbulence_noise3(p.x, p.y, seed * kSeedSpacing + 0.5f, kLacunarity, kGain, octaves);
}

float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products are fine.
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u + static_cast<uint32_t>(y) * 0xd8163841u +
               static_cast<uint32_t>(seed) * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // 24 bits fit a float exactly, and both 0 and 1 can occur.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

}  // namespace texgen::noise
