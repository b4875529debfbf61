/*
 * Fills a page with one opaque colour, then composites images onto it, averaging each shrink x
 * shrink block into one page pixel. Place reads the page pixel it writes, so later images land
 * over earlier ones.
 */
#include "tools/texgen/ContactSheet.h"

#include <algorithm>

namespace texgen {

namespace {

constexpr uint8_t kBackground[3] = {226, 234, 246};

}  // namespace

ContactSheet::ContactSheet(int width, int height) : page_(width, height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* px = page_.Pixel(x, y);
      std::copy_n(kBackground, 3, px);
      px[3] = 255;
    }
  }
}

void ContactSheet::Place(const Image& image, int x0, int y0, int shrink) {
  // Keeps the divisions below valid for zero or negative factors. Leftover source pixels are
  // dropped: a width of 130 shrunk by 4 gives 32 columns and ignores the last two.
  shrink = std::max(shrink, 1);
  const int w = image.Width() / shrink;
  const int h = image.Height() / shrink;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int tx = x0 + x;
      const int ty = y0 + y;
      if (tx < 0 || ty < 0 || tx >= page_.Width() || ty >= page_.Height()) continue;
      // Box filter in premultiplied space, then over the page.
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < shrink; ++sy) {
        for (int sx = 0; sx < shrink; ++sx) {
          const uint8_t* s = image.Pixel(x * shrink + sx, y * shrink + sy);
          const float a = s[3] / 255.0f;
          // Weighting by alpha keeps the hidden colour of transparent pixels out of the average.
          for (int c = 0; c < 3; ++c) sum[c] += s[c] * a;
          sum[3] += a;
        }
      }
      const float n = static_cast<float>(shrink * shrink);
      const float alpha = sum[3] / n;
      // Only the three colour bytes are written, so the page's alpha stays 255.
      uint8_t* d = page_.Pixel(tx, ty);
      for (int c = 0; c < 3; ++c) {
        d[c] = static_cast<uint8_t>(std::clamp(sum[c] / n + d[c] * (1.0f - alpha), 0.0f, 255.0f));
      }
    }
  }
}

}  // namespace texgen
