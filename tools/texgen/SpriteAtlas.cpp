/*
 * Lays painted sprites out on one page and describes the result in JSON. Pack turns each sprite
 * into a padded rectangle, lets TryPack test page sizes in turn, then blits the pixels at the
 * positions found and records each unpadded rectangle. The rectangle id links a packed position
 * back to its sprite. Callers must check ok before using the image or the index.
 */
#include "tools/texgen/SpriteAtlas.h"

#include <utility>

#include <stb_rect_pack.h>

namespace texgen {

namespace {

// Must stay ordered from small to large, because Pack takes the first size that fits.
constexpr std::pair<int, int> kPageSizes[] = {{128, 128},  {256, 128},   {256, 256},   {512, 256},  {512, 512},
                                              {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};

bool TryPack(std::vector<stbrp_rect>& rects, int width, int height) {
  // One node per pixel of width lets stb_rect_pack work at full resolution; with fewer, a layout
  // that fits could fail.
  std::vector<stbrp_node> nodes(static_cast<size_t>(width));
  stbrp_context context;
  stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BF_sortHeight);
  return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

SpriteAtlas::Result SpriteAtlas::Pack(const std::vector<Sprite>& sprites) {
  Result result;
  std::vector<stbrp_rect> rects(sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    // A 128 x 128 sprite claims 132 x 132 here, so it already needs the 256 x 256 page.
    rects[i].w = sprites[i].canvas.Width() + 2 * kPadding;
    rects[i].h = sprites[i].canvas.Height() + 2 * kPadding;
  }
  int width = 0;
  int height = 0;
  for (auto [w, h] : kPageSizes) {
    if (TryPack(rects, w, h)) {
      width = w;
      height = h;
      break;
    }
  }
  if (width == 0) {
    result.error = "UI sprites do not fit a 2048 x 2048 atlas";
    return result;
  }
  result.image = Image(width, height);
  nlohmann::json entries = nlohmann::json::object();
  for (const stbrp_rect& rect : rects) {
    const Sprite& sprite = sprites[static_cast<size_t>(rect.id)];
    if (entries.contains(sprite.name)) {
      result.error = "two UI sprites are named '" + sprite.name + "'";
      return result;
    }
    Image pixels = sprite.canvas.ToImage();
    pixels.BleedTransparent();
    const int x = rect.x + kPadding;
    const int y = rect.y + kPadding;
    result.image.Blit(pixels, x, y);
    result.image.Extrude(x, y, pixels.Width(), pixels.Height(), kPadding);
    nlohmann::json entry = {{"x", x},
                            {"y", y},
                            {"w", pixels.Width()},
                            {"h", pixels.Height()},
                            {"border", sprite.border},
                            {"tintable", sprite.tintable}};
    // Extra fields win over the standard ones when keys match.
    entry.update(sprite.extra);
    entries[sprite.name] = std::move(entry);
  }
  result.index = {{"width", width}, {"height", height}, {"alpha", "straight"}, {"sprites", entries}};
  result.ok = true;
  return result;
}

}  // namespace texgen
