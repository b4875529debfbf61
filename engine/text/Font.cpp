#include "engine/text/Font.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

// Private copy of the packer so no other file's stb choices can clash with it.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_rect_pack.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/services/FileSystem.h"
#include "engine/text/BuiltInGlyphs.h"
#include "engine/text/FontFileCheck.h"

namespace engine {
namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastPrintable = 0x7E;
constexpr char32_t kAsciiLimit = 0x80;
constexpr char32_t kReplacementGlyph = U'?';
// Phones have at least four cores; more threads gain little for ~130 glyphs.
constexpr unsigned kMaxBuildThreads = 4;
// Empty texels between packed glyphs so bilinear sampling never reaches a neighbour.
constexpr int kPackGap = 1;
// Atlas sizes tried in order; the first one everything fits in wins.
constexpr int kAtlasSizes[][2] = {{256, 256}, {512, 256}, {512, 512}, {1024, 512}, {1024, 1024}, {2048, 2048}};

constexpr char32_t kExtras[] = U"çğıöşüÇĞİÖŞÜ×•…°–—‘’“”€éèêàâäëïîôûùñßÉÀÈ·«»¡¿";
// The built-in set is ASCII only; these letters read better as their base
// letter than as '?'.
constexpr char32_t kAsciiLookalikes[][2] = {
    {U'ç', U'c'}, {U'ğ', U'g'},  {U'ı', U'i'},  {U'ö', U'o'}, {U'ş', U's'}, {U'ü', U'u'}, {U'Ç', U'C'},
    {U'Ğ', U'G'}, {U'İ', U'I'},  {U'Ö', U'O'},  {U'Ş', U'S'}, {U'Ü', U'U'}, {U'×', U'x'}, {U'–', U'-'},
    {U'—', U'-'}, {U'‘', U'\''}, {U'’', U'\''}, {U'“', U'"'}, {U'”', U'"'}, {U'é', U'e'}, {U'è', U'e'},
    {U'ê', U'e'}, {U'ë', U'e'},  {U'à', U'a'},  {U'â', U'a'}, {U'ä', U'a'}, {U'ï', U'i'}, {U'î', U'i'},
    {U'ô', U'o'}, {U'û', U'u'},  {U'ù', U'u'},  {U'ñ', U'n'}, {U'É', U'E'}, {U'È', U'E'}, {U'À', U'A'},
};

// The steady clock keeps the result right even if the system time is changed during a build.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderGlyph(const stbtt_fontinfo& info, float scale, char32_t codepoint, int glyph, GlyphBitmap& bitmap) {
  bitmap.codepoint = codepoint;
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
  bitmap.advancePixels = float(advance) * scale;
  bitmap.bearingPixels = float(bearing) * scale;
  unsigned char* field =
      stbtt_GetGlyphSDF(&info, scale, glyph, Font::kPadding, Font::kOnEdgeValue, Font::kPixelDistScale, &bitmap.width,
                        &bitmap.height, &bitmap.offsetX, &bitmap.offsetY);
  if (field == nullptr) {
    bitmap.width = bitmap.height = 0;
    return;
  }
  bitmap.field.assign(field, field + std::size_t(bitmap.width) * bitmap.height);
  stbtt_FreeSDF(field, nullptr);
}

// Counters change a digit at a time: with the font's proportional figures
// they jitter and gap ("14 4"). Every digit gets one advance with its ink
// centred in it (tabular figures); the '0' keeps its own side bearings.
void EvenDigits(std::vector<GlyphBitmap>& bitmaps) {
  std::array<GlyphBitmap*, 10> digits{};
  for (GlyphBitmap& b : bitmaps)
    if (b.codepoint >= U'0' && b.codepoint <= U'9') digits[std::size_t(b.codepoint - U'0')] = &b;
  float widest = 0.0f;
  for (const GlyphBitmap* d : digits) {
    if (d == nullptr || d->field.empty()) return;
    widest = std::max(widest, float(d->width - 2 * Font::kPadding));
  }
  const GlyphBitmap& zero = *digits[0];
  const float advance = widest + zero.advancePixels - float(zero.width - 2 * Font::kPadding);
  for (GlyphBitmap* d : digits) {
    const float ink = float(d->width - 2 * Font::kPadding);
    const int shift = int(std::lround((advance - ink) * 0.5f - float(d->offsetX + Font::kPadding)));
    d->offsetX += shift;
    d->bearingPixels += float(shift);
    d->advancePixels = advance;
  }
}

}  // namespace

// The array ends in a terminator, which the - 1 keeps out of the view.
std::u32string_view Font::ExtraCodepoints() { return {kExtras, std::size(kExtras) - 1}; }

Font Font::Load(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  std::string why;
  const std::optional<std::string> file = FileSystem::ReadWholeFile(path, FontFileCheck::kMaxFileBytes, &why);
  if (!file || file->empty()) {
    Log::Warning("font: cannot read '" + path + "'" + (why.empty() ? "" : ": " + why) +
                 "; drawing text with the built-in glyphs");
    return BuiltIn();
  }
  std::vector<unsigned char> data(file->begin(), file->end());
  stbtt_fontinfo info;
  why = FontFileCheck::Problem(data);
  const int offset = why.empty() ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
    Log::Warning("font: '" + path + "' cannot be used (" + (why.empty() ? "not a TrueType font" : why) +
                 "); drawing text with the built-in glyphs");
    return BuiltIn();
  }
  // stb_truetype's GPOS reader follows the table's offsets unchecked; the
  // checked legacy kern table gives the pairs instead.
  info.gpos = 0;

  std::vector<char32_t> codepoints;
  for (char32_t c = kFirstPrintable; c <= kLastPrintable; ++c) codepoints.push_back(c);
  for (char32_t c : ExtraCodepoints()) {
    if (stbtt_FindGlyphIndex(&info, int(c)) != 0) codepoints.push_back(c);
  }

  const float scale = stbtt_ScaleForMappingEmToPixels(&info, kTtfBasePixelSize);
  std::vector<GlyphBitmap> bitmaps(codepoints.size());
  std::vector<int> glyphIndices(codepoints.size());
  for (std::size_t i = 0; i < codepoints.size(); ++i) glyphIndices[i] = stbtt_FindGlyphIndex(&info, int(codepoints[i]));
  // Rendering the fields is nearly all of the build time; stb_truetype only
  // reads the font here, so glyphs are shared out between a few threads.
  std::atomic<std::size_t> next{0};
  const auto renderGlyphs = [&] {
    for (std::size_t i = next++; i < codepoints.size(); i = next++) {
      RenderGlyph(info, scale, codepoints[i], glyphIndices[i], bitmaps[i]);
    }
  };
  const unsigned threadCount =
      Threads::kWorkers ? std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBuildThreads) : 1u;
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threadCount; ++t) helpers.emplace_back(renderGlyphs);
  renderGlyphs();
  for (std::thread& helper : helpers) helper.join();

  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float toEm = scale / kTtfBasePixelSize;
  Metrics metrics{float(ascent) * toEm, float(descent) * toEm, float(lineGap) * toEm};

  EvenDigits(bitmaps);
  Font font;
  if (!FromBitmaps(bitmaps, kTtfBasePixelSize, metrics, font)) {
    Log::Error("font: the glyphs of '" + path + "' do not fit one atlas; drawing text with the built-in glyphs");
    return BuiltIn();
  }
  for (std::size_t a = 0; a < codepoints.size(); ++a) {
    for (std::size_t b = 0; b < codepoints.size(); ++b) {
      // Even digits stay even side by side.
      const auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
      if (digit(codepoints[a]) && digit(codepoints[b])) continue;
      const int kern = stbtt_GetGlyphKernAdvance(&info, glyphIndices[a], glyphIndices[b]);
      if (kern != 0) font.kerning_[PairKey(codepoints[a], codepoints[b])] = float(kern) * toEm;
    }
  }
  font.sourcePath_ = path;
  font.buildMilliseconds_ = MillisecondsSince(start);
  return font;
}

Font Font::BuiltIn() {
  const auto start = std::chrono::steady_clock::now();
  std::vector<GlyphBitmap> bitmaps = BuiltInGlyphs::Build(kPadding, kOnEdgeValue, kPixelDistScale);
  const Metrics metrics{BuiltInGlyphs::kAscent, BuiltInGlyphs::kDescent, 0.0f};
  Font font;
  // The built-in set is small and fixed; it always fits the largest atlas.
  FromBitmaps(bitmaps, BuiltInGlyphs::kBasePixelSize, metrics, font);
  // Adds a second way to reach the base letter's glyph, not a new glyph: looking up U'ç' returns
  // the one whose codepoint is 'c'. This needs the ASCII index that FromBitmaps has just filled.
  for (const auto& [letter, base] : kAsciiLookalikes) font.otherIndex_[letter] = font.asciiIndex_[base];
  font.builtIn_ = true;
  font.buildMilliseconds_ = MillisecondsSince(start);
  return font;
}

// Returns false, with font untouched, when the bitmaps fit none of the atlas sizes. Metrics are
// expected in ems, while the bitmaps are in pixels at basePixelSize.
bool Font::FromBitmaps(std::vector<GlyphBitmap>& bitmaps, float basePixelSize, const Metrics& metrics, Font& font) {
  std::vector<stbrp_rect> rects(bitmaps.size());
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    // The id ties a rect to its bitmap and also becomes the glyph's position in glyphs_, whatever
    // order the rects are in after packing.
    rects[i].id = int(i);
    rects[i].w = bitmaps[i].field.empty() ? 0 : bitmaps[i].width + kPackGap;
    rects[i].h = bitmaps[i].field.empty() ? 0 : bitmaps[i].height + kPackGap;
  }
  int width = 0;
  int height = 0;
  for (const auto& size : kAtlasSizes) {
    // Each glyph sits kPackGap in from its rect's top-left; the smaller target
    // leaves the same gap along the atlas's right and bottom edges.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(size[0]));
    stbrp_context context;
    // The packer wants at least as many nodes as the target is wide to work at full precision,
    // hence one per atlas column.
    stbrp_init_target(&context, size[0] - kPackGap, size[1] - kPackGap, nodes.data(), int(nodes.size()));
    for (auto& rect : rects) rect.was_packed = 0;
    // The result is 1 only if every rect was placed; a partial packing is dropped and the next
    // size starts afresh.
    if (stbrp_pack_rects(&context, rects.data(), int(rects.size())) == 1) {
      width = size[0];
      height = size[1];
      break;
    }
  }
  if (width == 0) return false;

  font.basePixelSize_ = basePixelSize;
  font.ascent_ = metrics.ascent;
  font.descent_ = metrics.descent;
  font.lineGap_ = metrics.lineGap;
  font.atlasWidth_ = width;
  font.atlasHeight_ = height;
  font.atlas_.assign(std::size_t(width) * height, 0);
  font.glyphs_.resize(bitmaps.size());
  font.asciiIndex_.assign(kAsciiLimit, -1);
  const float toEm = 1.0f / basePixelSize;
  for (const stbrp_rect& rect : rects) {
    const GlyphBitmap& bitmap = bitmaps[std::size_t(rect.id)];
    FontGlyph& glyph = font.glyphs_[std::size_t(rect.id)];
    glyph.codepoint = bitmap.codepoint;
    glyph.advance = bitmap.advancePixels * toEm;
    glyph.bearing = bitmap.bearingPixels * toEm;
    if (!bitmap.field.empty()) {
      glyph.atlasX = rect.x + kPackGap;
      glyph.atlasY = rect.y + kPackGap;
      glyph.atlasWidth = bitmap.width;
      glyph.atlasHeight = bitmap.height;
      // Copied row by row because a glyph's rows are shorter than the atlas's.
      for (int y = 0; y < bitmap.height; ++y) {
        std::copy_n(bitmap.field.begin() + std::size_t(y) * bitmap.width, bitmap.width,
                    font.atlas_.begin() + std::size_t(glyph.atlasY + y) * width + glyph.atlasX);
      }
      // Bitmap offsets grow downwards but quads grow upwards, so y is negated and the bitmap's
      // bottom edge becomes quadMin. At 50 pixels per em, an offsetY of -40 and a height of 50
      // give y from -0.2 to 0.8.
      glyph.quadMin = {float(bitmap.offsetX) * toEm, -float(bitmap.offsetY + bitmap.height) * toEm};
      glyph.quadMax = {float(bitmap.offsetX + bitmap.width) * toEm, -float(bitmap.offsetY) * toEm};
      glyph.uvTopLeft = {float(glyph.atlasX) / float(width), float(glyph.atlasY) / float(height)};
      glyph.uvBottomRight = {float(glyph.atlasX + glyph.atlasWidth) / float(width),
                             float(glyph.atlasY + glyph.atlasHeight) / float(height)};
    }
    if (bitmap.codepoint < kAsciiLimit) {
      font.asciiIndex_[bitmap.codepoint] = rect.id;
    } else {
      font.otherIndex_[bitmap.codepoint] = rect.id;
    }
  }
  const int replacement = font.asciiIndex_[kReplacementGlyph];
  font.replacementIndex_ = replacement >= 0 ? replacement : 0;
  return true;
}

// Rebuilds both lookup tables from the codepoints stored in glyphs_; if one occurs twice, the
// later glyph wins. Lookalike entries are not restored, since their glyphs carry the base letter.
// On false there is no replacement glyph and replacementIndex_ is -1, so GlyphFor must not be used
// for codepoints the font lacks.
bool Font::IndexGlyphs() {
  asciiIndex_.assign(kAsciiLimit, -1);
  otherIndex_.clear();
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    const char32_t c = glyphs_[i].codepoint;
    if (c < kAsciiLimit) {
      asciiIndex_[c] = int(i);
    } else {
      otherIndex_[c] = int(i);
    }
  }
  replacementIndex_ = asciiIndex_[kReplacementGlyph];
  return replacementIndex_ >= 0;
}

// Returns null for a codepoint the font lacks. The pointer leads into glyphs_ and is valid only
// while that vector is neither resized nor destroyed.
const FontGlyph* Font::Find(char32_t codepoint) const {
  if (codepoint < kAsciiLimit) {
    const int index = asciiIndex_[codepoint];
    return index >= 0 ? &glyphs_[std::size_t(index)] : nullptr;
  }
  const auto found = otherIndex_.find(codepoint);
  return found != otherIndex_.end() ? &glyphs_[std::size_t(found->second)] : nullptr;
}

const FontGlyph& Font::GlyphFor(char32_t codepoint) const {
  const FontGlyph* glyph = Find(codepoint);
  return glyph != nullptr ? *glyph : glyphs_[std::size_t(replacementIndex_)];
}

// The result is in ems and depends on the order of the pair. Built-in fonts have no pairs, so they
// leave at the first test.
float Font::Kerning(char32_t left, char32_t right) const {
  if (kerning_.empty()) return 0.0f;
  const auto found = kerning_.find(PairKey(left, right));
  return found != kerning_.end() ? found->second : 0.0f;
}

}  // namespace engine
