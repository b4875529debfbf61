// libFuzzer target: the font check, and for fonts it passes, every
// stb_truetype call the font build makes for the glyphs it draws (the
// distance fields themselves only for a few, to keep runs quick).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <stb_truetype.h>

#include "engine/text/Font.h"
#include "engine/text/FontFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > engine::FontFileCheck::kMaxFileBytes) return -1;
  std::vector<unsigned char> font(data, data + size);
  if (!engine::FontFileCheck::Problem(std::span<const std::uint8_t>(font.data(), font.size())).empty()) return 0;
  const int offset = stbtt_GetFontOffsetForIndex(font.data(), 0);
  stbtt_fontinfo info;
  if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) return 0;
  info.gpos = 0;  // as Font::Load does
  std::vector<int> glyphs;
  for (char32_t c = 0x20; c < 0x7f; ++c) glyphs.push_back(stbtt_FindGlyphIndex(&info, int(c)));
  for (char32_t c : engine::Font::ExtraCodepoints()) glyphs.push_back(stbtt_FindGlyphIndex(&info, int(c)));
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, engine::Font::kTtfBasePixelSize);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&info, &a, &d, &g);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyphs[i], &advance, &bearing);
    stbtt_vertex* vertices = nullptr;
    (void)stbtt_GetGlyphShape(&info, glyphs[i], &vertices);
    stbtt_FreeShape(&info, vertices);
    for (std::size_t j = 0; j < glyphs.size(); j += 7) (void)stbtt_GetGlyphKernAdvance(&info, glyphs[i], glyphs[j]);
    if (i % 16 == 0) {
      int w = 0, h = 0, x = 0, y = 0;
      unsigned char* field =
          stbtt_GetGlyphSDF(&info, scale, glyphs[i], engine::Font::kPadding, engine::Font::kOnEdgeValue,
                            engine::Font::kPixelDistScale, &w, &h, &x, &y);
      stbtt_FreeSDF(field, nullptr);
    }
  }
  return 0;
}
