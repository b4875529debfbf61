#pragma once
// A font ready for drawing: one single-channel signed-distance-field atlas
// plus per-glyph metrics, built once at start-up from a TTF (or from the
// built-in glyph set when the file cannot be used). The Font owns its atlas
// pixels until the renderer has uploaded them; the text layout reads the metrics.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/text/FontGlyph.h"
#include "engine/text/GlyphBitmap.h"

namespace engine {

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // How atlas texels encode distance, shared by every font and by the shader:
  // texel = kOnEdgeValue + distanceInAtlasPixels * kPixelDistScale (positive
  // inside), so the field spans kSpreadPixels either side of the outline.
  static constexpr std::uint8_t kOnEdgeValue = 128;
  static constexpr float kSpreadPixels = 8.0f;
  static constexpr float kPixelDistScale = float(kOnEdgeValue) / kSpreadPixels;
  static constexpr int kPadding = 8;
  // The em size, in atlas pixels, TTF glyphs are rendered at.
  static constexpr float kTtfBasePixelSize = 48.0f;

  // Never fails: a missing, unreadable or invalid file logs one warning naming
  // the path and yields the built-in glyph set, so text still shows.
  static Font Load(const std::string& path = kDefaultPath);
  // Printable ASCII drawn from stb_easy_font's strokes, no file needed.
  static Font BuiltIn();

  // Code points a TTF font is built with besides printable ASCII (U+0020..U+007E).
  static std::u32string_view ExtraCodepoints();

  bool IsBuiltIn() const { return builtIn_; }
  const std::string& SourcePath() const { return sourcePath_; }
  double BuildMilliseconds() const { return buildMilliseconds_; }

  // R8 atlas, width*height bytes, row 0 first; glyph uvs have v = 0 at row 0.
  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  const std::vector<std::uint8_t>& AtlasPixels() const { return atlas_; }
  // Once the atlas is on the GPU its pixels are only weight; the size stays.
  void DropAtlasPixels() { std::vector<std::uint8_t>().swap(atlas_); }
  glm::vec2 AtlasTexelSize() const { return {1.0f / float(atlasWidth_), 1.0f / float(atlasHeight_)}; }
  // Atlas pixels per em: a glyph drawn at font size S covers S / BasePixelSize()
  // label units per atlas pixel.
  float BasePixelSize() const { return basePixelSize_; }

  // nullptr when the font has no glyph for the code point. The built-in set
  // answers accented letters with their ASCII base letter.
  const FontGlyph* Find(char32_t codepoint) const;
  // Never fails: missing code points get the '?' glyph.
  const FontGlyph& GlyphFor(char32_t codepoint) const;
  // Extra advance between two glyphs, in em (usually negative or zero).
  float Kerning(char32_t left, char32_t right) const;

  // Vertical metrics in em; Descent() is negative (below the baseline).
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }

 private:
  friend class FontAtlasFile;
  struct Metrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
  };
  using KerningPairs = std::unordered_map<std::uint64_t, float>;

  Font() = default;

  static bool FromBitmaps(std::vector<GlyphBitmap>& bitmaps, float basePixelSize, const Metrics& metrics, Font& font);
  // Fills the code point lookups from glyphs_; false without a '?' glyph.
  bool IndexGlyphs();
  static std::uint64_t PairKey(char32_t left, char32_t right) {
    return (std::uint64_t(left) << 32) | std::uint64_t(right);
  }

  bool builtIn_ = false;
  std::string sourcePath_;
  double buildMilliseconds_ = 0.0;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::vector<std::uint8_t> atlas_;
  float basePixelSize_ = 1.0f;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  std::vector<FontGlyph> glyphs_;
  // Index into glyphs_ for ASCII, -1 where absent; everything else via the map.
  std::vector<int> asciiIndex_;
  std::unordered_map<char32_t, int> otherIndex_;
  int replacementIndex_ = 0;
  KerningPairs kerning_;
};

}  // namespace engine
