#pragma once
// A float RGBA drawing surface (premultiplied inside, straight on the way
// out) that painters fill with anti-aliased signed-distance shapes. Owns its
// pixels; y grows downwards, pixel (x, y) has its centre at (x + 0.5, y + 0.5).
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "tools/texgen/Colour.h"
#include "tools/texgen/Image.h"
#include "tools/texgen/Sdf.h"

namespace texgen {

// Colour of a shape at point p, given its signed distance d there.
using Paint = std::function<Rgba(glm::vec2 p, float d)>;

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  glm::vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  glm::vec2 Centre() const { return Size() * 0.5f; }

  void Clear(Rgba colour);
  // Composites colour over pixel (x, y) with the given coverage.
  void Blend(int x, int y, Rgba colour, float coverage);
  // Shape edges get one pixel of analytic anti-aliasing.
  void Fill(const Shape& shape, const Paint& paint);
  void Fill(const Shape& shape, Rgba colour);
  // Soft shadow of a shape: blur is the half-width of the fall-off in pixels.
  void Shadow(const Shape& shape, glm::vec2 offset, float blur, Rgba colour);
  // Paints every pixel from a function, averaging samples x samples points.
  void Shade(const std::function<Rgba(glm::vec2)>& shader, int samples = 1);
  // Composites another canvas with its top-left at (x, y).
  void Draw(const Canvas& source, int x, int y);

  Rgba At(int x, int y) const;
  // Straight-alpha 8-bit pixels, dithered so soft gradients do not band.
  Image ToImage() const;

 private:
  static constexpr int kBlock = 8;  // culling block edge in pixels

  // Visits every pixel whose distance to the shape may be below reach.
  void ForEachNear(const Shape& shape, float reach, const std::function<void(int, int, glm::vec2, float)>& visit);

  int width_;
  int height_;
  std::vector<glm::vec4> pixels_;  // premultiplied
};

}  // namespace texgen
