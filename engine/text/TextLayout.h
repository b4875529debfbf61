#pragma once
// The laid-out form of one label's text: glyph quads with atlas uvs, inline
// sprite quads and the text's bounds, in the label's local space (origin at
// the rect's centre, y up, label units). A label owns one TextLayout and calls
// Build again when its text or settings change; the buffers are reused.
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/text/Font.h"
#include "engine/text/RichTextParser.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextLayoutSettings {
  float fontSize = 36.0f;    // label units per em
  glm::vec2 rectSize{0.0f};  // width, height of the label's rect
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  bool wordWrap = false;  // break lines at spaces (inside a word if it alone is too wide)
  bool bestFit = false;   // shrink every size alike, down to minFontSize, until the text fits
  float minFontSize = 10.0f;
  bool rich = true;  // read tags; otherwise every character is literal
  // Width / height of each sprite of the label's set; sprites past the end are
  // square. Read during Build only.
  std::span<const float> spriteAspects;
};

struct GlyphQuad {
  glm::vec2 min{0.0f};  // bottom-left, local space
  glm::vec2 max{0.0f};  // top-right
  // v = 0 is the atlas buffer's top row: (min.x, max.y) samples uvTopLeft.
  glm::vec2 uvTopLeft{0.0f};
  glm::vec2 uvBottomRight{0.0f};
  float fontSize = 0.0f;  // label units per em this glyph was set at
  char32_t codepoint = 0;
  bool hasColor = false;  // a <color> tag replaces the label's colour
  glm::vec4 color{1.0f};
};

struct SpriteQuad {
  int sprite = 0;  // index into the label's sprite set
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool hasColor = false;
  glm::vec4 color{1.0f};
};

class TextLayout {
 public:
  void Build(const Font& font, std::string_view text, const TextLayoutSettings& settings);

  const std::vector<GlyphQuad>& Glyphs() const { return glyphs_; }
  const std::vector<SpriteQuad>& Sprites() const { return sprites_; }
  // The pen box of the text: from the left of each line to the end of its last
  // advance (trailing spaces excluded), from the first line's ascent to the
  // last line's descent. Empty text gives a zero-size box at the aligned anchor.
  glm::vec2 BoundsMin() const { return boundsMin_; }
  glm::vec2 BoundsMax() const { return boundsMax_; }
  int LineCount() const { return int(lines_.size()); }
  // The label's font size after best fit (the requested size without it).
  float FontSize() const { return fittedFontSize_; }

 private:
  // One parsed element with its scale-free measures.
  struct Item {
    std::size_t element = 0;           // index into elements_
    const FontGlyph* glyph = nullptr;  // null for sprites and breaks
    float size = 0.0f;                 // label units per em before best fit
    float advance = 0.0f;              // em
    float kerning = 0.0f;              // em, against the previous item when on the same line
    bool space = false;
    bool lineBreak = false;
  };
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;  // positive, below the baseline
    float gap = 0.0f;
  };

  void Prepare(const Font& font, const TextLayoutSettings& settings);
  // Splits items into lines at the given best-fit scale; returns the block height.
  float BreakLines(const Font& font, const TextLayoutSettings& settings, float scale);
  void CloseLine(const Font& font, std::size_t begin, std::size_t end, float emptySize, float scale);
  float Advance(std::size_t index, std::size_t lineBegin, float scale) const;
  bool Fits(const TextLayoutSettings& settings, float blockHeight) const;
  void Place(const Font& font, const TextLayoutSettings& settings, float scale, float blockHeight);

  std::vector<TextElement> elements_;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<SpriteQuad> sprites_;
  glm::vec2 boundsMin_{0.0f};
  glm::vec2 boundsMax_{0.0f};
  float fittedFontSize_ = 0.0f;
};

}  // namespace engine
