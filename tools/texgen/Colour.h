#pragma once
// A straight (non-premultiplied) RGBA colour with 0..1 sRGB channels: the unit
// every painter speaks. Plain value type, no ownership.
#include <algorithm>

namespace texgen {

struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

inline constexpr Rgba Bytes(int r, int g, int b, int a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

inline Rgba Mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Towards white keeps the hue; the candy look wants tints, not greys.
inline Rgba Lighten(Rgba c, float t) { return Mix(c, {1.0f, 1.0f, 1.0f, c.a}, t); }

// Scaling the channels deepens the colour instead of muddying it.
inline Rgba Darken(Rgba c, float t) {
  const float k = 1.0f - t;
  return {c.r * k, c.g * k, c.b * k, c.a};
}

inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

inline float Luminance(Rgba c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace texgen
