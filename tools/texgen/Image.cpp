/*
 * Keeps pixels in one row-major byte array, four bytes each, and works by copying or averaging
 * those bytes. Pixel does no bounds check, so the loops here test coordinates before touching
 * memory. Extrude and BleedTransparent change the image in place to prepare it for filtering, so
 * they belong before WritePng.
 */
#include "tools/texgen/Image.h"

#include <algorithm>

#include <stb_image_write.h>

namespace texgen {

// New pixels are transparent black. The cast comes first so the product is computed in size_t
// rather than int.
Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

Image Image::Crop(int x0, int y0, int w, int h) const {
  // The result keeps the full w x h size; parts beyond the source stay transparent black.
  Image block(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = x0 + x;
      const int sy = y0 + y;
      if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_) std::copy_n(Pixel(sx, sy), 4, block.Pixel(x, y));
    }
  }
  return block;
}

void Image::Blit(const Image& source, int x0, int y0) {
  for (int y = 0; y < source.height_; ++y) {
    const int ty = y0 + y;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < source.width_; ++x) {
      const int tx = x0 + x;
      if (tx < 0 || tx >= width_) continue;
      std::copy_n(source.Pixel(x, y), 4, Pixel(tx, ty));
    }
  }
}

void Image::Extrude(int x, int y, int width, int height, int margin) {
  for (int ty = y - margin; ty < y + height + margin; ++ty) {
    if (ty < 0 || ty >= height_) continue;
    for (int tx = x - margin; tx < x + width + margin; ++tx) {
      if (tx < 0 || tx >= width_) continue;
      // Clamping finds the nearest rectangle pixel, so corners repeat the corner pixel: with x = 4
      // and width 120, tx = 126 reads column 123. The rectangle must be non-empty and lie inside
      // the image, as only the target is checked. Sources are never overwritten, so working in
      // place is fine.
      const int sx = std::clamp(tx, x, x + width - 1);
      const int sy = std::clamp(ty, y, y + height - 1);
      if (sx != tx || sy != ty) std::copy_n(Pixel(sx, sy), 4, Pixel(tx, ty));
    }
  }
}

void Image::BleedTransparent() {
  std::vector<uint8_t> known(static_cast<size_t>(width_) * height_, 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) known[static_cast<size_t>(y) * width_ + x] = Pixel(x, y)[3] > 0;
  // Grows the visible colours one ring per pass until nothing is left to fill
  // (an image with no visible pixel stays as it is).
  for (bool changed = true; changed;) {
    changed = false;
    // Pixels filled in this pass are marked only in next, so they do not feed their neighbours
    // until the swap. Otherwise colours would smear along the scan direction.
    std::vector<uint8_t> next = known;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (known[static_cast<size_t>(y) * width_ + x]) continue;
        int sum[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            if (!known[static_cast<size_t>(ny) * width_ + nx]) continue;
            const uint8_t* n = Pixel(nx, ny);
            for (int c = 0; c < 3; ++c) sum[c] += n[c];
            ++count;
          }
        }
        if (count == 0) continue;
        uint8_t* px = Pixel(x, y);
        // Alpha stays 0, so the pixel gains a colour but remains invisible.
        for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(sum[c] / count);
        next[static_cast<size_t>(y) * width_ + x] = 1;
        changed = true;
      }
    }
    known.swap(next);
  }
}

bool Image::WritePng(const std::string& path, std::string& error) const {
  if (width_ <= 0 || height_ <= 0) {
    error = path + ": empty image";
    return false;
  }
  // The last argument is the row stride in bytes; a zero result means failure.
  if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
    error = path + ": cannot write PNG (missing folder or no permission?)";
    return false;
  }
  return true;
}

}  // namespace texgen
