#pragma once
// An 8-bit RGBA image with straight (non-premultiplied) alpha, as written to
// PNG. Owns its pixels; row 0 is the top row of the file.
#include <cstdint>
#include <string>
#include <vector>

namespace texgen {

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t* Pixel(int x, int y) { return &pixels_[Index(x, y)]; }
  const uint8_t* Pixel(int x, int y) const { return &pixels_[Index(x, y)]; }

  // The w x h block with its top-left at (x, y), clipped to the image.
  Image Crop(int x, int y, int w, int h) const;
  // Copies source (no blending) with its top-left at (x, y), clipped.
  void Blit(const Image& source, int x, int y);
  // Repeats the outermost pixels of the rectangle margin pixels outwards so
  // bilinear and mip filtering never reach a neighbour's colours.
  void Extrude(int x, int y, int width, int height, int margin);
  // Gives fully transparent pixels the colour of their nearest visible
  // neighbours so straight-alpha filtering shows no dark fringe.
  void BleedTransparent();
  // False (with the reason in error) when the file cannot be written.
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  size_t Index(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace texgen
