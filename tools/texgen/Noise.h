#pragma once
// Deterministic noise helpers over stb_perlin plus an integer hash, so every
// build paints the same pixels. Stateless free functions.
#include <cstdint>

#include <glm/vec2.hpp>

namespace texgen::noise {

// Fractal Perlin noise, roughly -1..1; seed picks an independent layer.
float Fbm(glm::vec2 p, int octaves, int seed);
// Sum of absolute octaves, 0..~1: marble and ridges.
float Turbulence(glm::vec2 p, int octaves, int seed);
// Uniform 0..1 from integer coordinates.
float Hash(int x, int y, int seed);

}  // namespace texgen::noise
