/*
 * Rasterises signed-distance shapes, shaders and other canvases into a float pixel buffer, then
 * converts it to 8-bit. Pixels hold colour premultiplied by alpha, so each layer goes over the
 * last as source + destination * (1 - source alpha), and the order of drawing calls decides what
 * is on top. Fill and Shadow share one block-culling walk and differ in how they turn distance
 * into coverage. At undoes the premultiplication, and ToImage reads through it before dithering.
 */
#include "tools/texgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace texgen {

namespace {

// Triangular-distribution dither of about one 8-bit step, from a pixel hash.
float Dither(int x, int y, int channel) {
  // Depends only on position and channel, so the same picture always gets the same dither.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(channel) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  const float u0 = static_cast<float>(h & 0xffffu) / 65535.0f;
  const float u1 = static_cast<float>(h >> 16) / 65535.0f;
  // The sum of two uniform values, centred: it ranges from -1 to 1 and is densest near 0.
  return (u0 + u1 - 1.0f);
}

uint8_t Quantise(float v, float dither) {
  // The halved dither moves a value by at most half a step: 0.5 scales to 127.5 and lands on 127
  // or 128. At the ends it can pass 0 or 255, hence the second clamp.
  const float scaled = Clamp01(v) * 255.0f + dither * 0.5f;
  return static_cast<uint8_t>(std::clamp(std::lround(scaled), 0l, 255l));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), glm::vec4(0.0f)) {}

void Canvas::Clear(Rgba c) {
  for (auto& px : pixels_) px = glm::vec4(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
}

// Takes straight alpha and premultiplies it here; pixels off the canvas are ignored.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = Clamp01(c.a * coverage);
  if (a <= 0.0f) return;
  glm::vec4& dst = pixels_[static_cast<size_t>(y * width_ + x)];
  dst = glm::vec4(c.r * a, c.g * a, c.b * a, a) + dst * (1.0f - a);
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
  // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside, so a
  // centre exactly on the edge gets 0.5. The reach of 0.5 must match that outer limit, or culling
  // would clip the antialiased rim.
  ForEachNear(shape, 0.5f, [&](int x, int y, glm::vec2 p, float d) {
    const float coverage = Clamp01(0.5f - d);
    if (coverage > 0.0f) Blend(x, y, paint(p, d), coverage);
  });
}

void Canvas::Fill(const Shape& shape, Rgba colour) {
  Fill(shape, [colour](glm::vec2, float) { return colour; });
}

void Canvas::Shadow(const Shape& shape, glm::vec2 offset, float blur, Rgba colour) {
  // Sampling at p - offset moves the shape by +offset.
  const Shape moved = [&shape, offset](glm::vec2 p) { return shape(p - offset); };
  // Coverage reaches zero at a distance of blur, so no pixel beyond that reach is needed.
  ForEachNear(moved, blur, [&](int x, int y, glm::vec2, float d) {
    const float coverage = 1.0f - SmoothStep(-blur, blur, d);
    if (coverage > 0.0f) Blend(x, y, colour, coverage);
  });
}

void Canvas::ForEachNear(const Shape& shape, float reach,
                         const std::function<void(int, int, glm::vec2, float)>& visit) {
  // Distances never overestimate, so a block whose centre is farther than
  // its half-diagonal plus the reach holds no pixel the shape touches.
  const float blockReach = kBlock * 0.7072f + reach;
  for (int by = 0; by < height_; by += kBlock) {
    for (int bx = 0; bx < width_; bx += kBlock) {
      const glm::vec2 centre(bx + kBlock * 0.5f, by + kBlock * 0.5f);
      // One test at the centre can skip a whole block. A shape function that overestimates
      // distance would leave square holes here.
      if (shape(centre) > blockReach) continue;
      const int yEnd = std::min(by + kBlock, height_);
      const int xEnd = std::min(bx + kBlock, width_);
      for (int y = by; y < yEnd; ++y) {
        for (int x = bx; x < xEnd; ++x) {
          const glm::vec2 p(x + 0.5f, y + 0.5f);
          visit(x, y, p, shape(p));
        }
      }
    }
  }
}

// Averages a samples-by-samples grid inside each pixel, so samples must be at least 1. With 2, the
// offsets are 0.25 and 0.75 and each sample weighs 0.25. Premultiplying before summing keeps
// transparent samples from tinting the average.
void Canvas::Shade(const std::function<Rgba(glm::vec2)>& shader, int samples) {
  const float step = 1.0f / static_cast<float>(samples);
  const float weight = step * step;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const Rgba c = shader(glm::vec2(x + (sx + 0.5f) * step, y + (sy + 0.5f) * step));
          sum += glm::vec4(c.r * c.a, c.g * c.a, c.b * c.a, c.a) * weight;
        }
      }
      glm::vec4& dst = pixels_[static_cast<size_t>(y * width_ + x)];
      dst = sum + dst * (1.0f - sum.a);
    }
  }
}

void Canvas::Draw(const Canvas& source, int x0, int y0) {
  for (int y = 0; y < source.height_; ++y) {
    for (int x = 0; x < source.width_; ++x) {
      const int tx = x0 + x;
      const int ty = y0 + y;
      // Lets the source hang over any edge, negative offsets included; only the overlap is drawn.
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const glm::vec4 src = source.pixels_[static_cast<size_t>(y * source.width_ + x)];
      glm::vec4& dst = pixels_[static_cast<size_t>(ty * width_ + tx)];
      dst = src + dst * (1.0f - src.a);
    }
  }
}

Rgba Canvas::At(int x, int y) const {
  const glm::vec4 px = pixels_[static_cast<size_t>(y * width_ + x)];
  // Avoids dividing by a zero or tiny alpha. The coordinates are not checked, so they must lie
  // inside the canvas.
  if (px.a <= 1e-6f) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {px.r / px.a, px.g / px.a, px.b / px.a, px.a};
}

Image Canvas::ToImage() const {
  Image image(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Rgba c = At(x, y);
      uint8_t* px = image.Pixel(x, y);
      px[0] = Quantise(c.r, Dither(x, y, 0));
      px[1] = Quantise(c.g, Dither(x, y, 1));
      px[2] = Quantise(c.b, Dither(x, y, 2));
      // Alpha is kept exact at 0 and 1 so opaque stays opaque.
      px[3] = (c.a <= 0.0f || c.a >= 1.0f) ? Quantise(c.a, 0.0f) : Quantise(c.a, Dither(x, y, 3));
    }
  }
  return image;
}

}  // namespace texgen
