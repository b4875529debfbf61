#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Counted in a sprite's advance but subtracted again when its quad is sized, so the gap stays
// empty.
constexpr float kSpriteGapEm = 0.12f;
}  // namespace

namespace {

// Slack for float rounding when comparing a measured width with the rect.
constexpr float kFitTolerance = 1e-3f;
// Halvings of the best-fit search: the size ends within 2^-12 of the best.
constexpr int kBestFitSteps = 12;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

void TextLayout::Build(const Font& font, std::string_view text, const TextLayoutSettings& settings) {
  RichTextParser::Parse(text, settings.rich, elements_);
  Prepare(font, settings);

  float scale = 1.0f;
  float blockHeight = BreakLines(font, settings, scale);
  // The positive size check also protects the division below.
  if (settings.bestFit && settings.fontSize > 0.0f && !Fits(settings, blockHeight)) {
    // With fontSize 40 and minFontSize 10 the search starts at 0.25 and first tries 0.625, a size
    // of 25. A minimum above the font size clamps to 1, so text is never enlarged.
    const float minScale = std::clamp(settings.minFontSize / settings.fontSize, 0.0f, 1.0f);
    float low = minScale;  // assumed to fit; used as is when nothing larger does
    float high = 1.0f;     // known not to fit
    for (int step = 0; step < kBestFitSteps; ++step) {
      const float middle = 0.5f * (low + high);
      // BreakLines must run first, because Fits reads the widths it leaves in lines_.
      if (Fits(settings, BreakLines(font, settings, middle))) {
        low = middle;
      } else {
        high = middle;
      }
    }
    scale = low;
    // The last trial may have been a failed one, leaving lines_ broken for another scale, so the
    // lines are rebuilt for the chosen one.
    blockHeight = BreakLines(font, settings, scale);
  }
  fittedFontSize_ = settings.fontSize * scale;
  Place(font, settings, scale, blockHeight);
}

void TextLayout::Prepare(const Font& font, const TextLayoutSettings& settings) {
  items_.clear();
  items_.reserve(elements_.size());
  const float spriteHeight = font.Ascent() - font.Descent();
  for (std::size_t e = 0; e < elements_.size(); ++e) {
    const TextElement& element = elements_[e];
    Item item;
    item.element = e;
    item.size = element.size > 0.0f ? element.size : settings.fontSize;
    switch (element.kind) {
      case TextElement::Kind::LineBreak: item.lineBreak = true; break;
      case TextElement::Kind::Sprite: {
        const std::size_t index = std::size_t(element.sprite);
        const float aspect = index < settings.spriteAspects.size() ? settings.spriteAspects[index] : 1.0f;
        // A little air after the sprite, so "<sprite=0>100" does not touch the digits.
        item.advance = spriteHeight * std::max(aspect, 0.0f) + kSpriteGapEm;
        break;
      }
      case TextElement::Kind::Glyph: {
        item.space = IsSpace(element.codepoint);
        item.glyph = &font.GlyphFor(element.codepoint == U'\t' ? U' ' : element.codepoint);
        item.advance = item.glyph->advance;
        if (!items_.empty() && items_.back().glyph != nullptr) {
          item.kerning = font.Kerning(items_.back().glyph->codepoint, item.glyph->codepoint);
        }
        break;
      }
    }
    items_.push_back(item);
  }
}

// The first item on a line drops its kerning, since its neighbour sits on the line above. The
// result therefore depends on `lineBegin` and must be recomputed when a break moves it.
float TextLayout::Advance(std::size_t index, std::size_t lineBegin, float scale) const {
  const Item& item = items_[index];
  const float kerning = index > lineBegin ? item.kerning : 0.0f;
  return (item.advance + kerning) * item.size * scale;
}

// Greedy: fills each line until the next non-space item would pass the rect's width. `lastSpace`
// means something only while `seenSpace` is true, so that flag is cleared at each new line.
float TextLayout::BreakLines(const Font& font, const TextLayoutSettings& settings, float scale) {
  lines_.clear();
  const float maxWidth = settings.rectSize.x + kFitTolerance;
  std::size_t begin = 0;
  float pen = 0.0f;
  bool seenSpace = false;
  std::size_t lastSpace = 0;
  float emptySize = settings.fontSize;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    // Kept for text ending in a break, whose empty last line takes its height from that break's
    // size.
    emptySize = item.size;
    if (item.lineBreak) {
      CloseLine(font, begin, i, item.size, scale);
      begin = i + 1;
      pen = 0.0f;
      seenSpace = false;
      continue;
    }
    float advance = Advance(i, begin, scale);
    // With width 10 and advances of 3, "a bcdef" overflows at c and breaks at the space, then
    // overflows at e and splits the word: "a", "bcd", "ef". It loops because the moved word may
    // still be too wide. `i > begin` leaves at least one item per line, so it ends, and spaces may
    // hang past the edge.
    while (settings.wordWrap && !item.space && i > begin && pen + advance > maxWidth) {
      if (seenSpace) {
        // Break after the last space; the word so far moves down whole.
        CloseLine(font, begin, lastSpace, item.size, scale);
        // The space at the break belongs to neither line.
        begin = lastSpace + 1;
        seenSpace = false;
        pen = 0.0f;
        for (std::size_t j = begin; j < i; ++j) pen += Advance(j, begin, scale);
      } else {
        // One word wider than the rect: break inside it.
        CloseLine(font, begin, i, item.size, scale);
        begin = i;
        pen = 0.0f;
      }
      advance = Advance(i, begin, scale);
    }
    pen += advance;
    if (item.space) {
      seenSpace = true;
      lastSpace = i;
    }
  }
  // Runs even when the last range is empty, so "a\n" makes two lines, while text without items
  // makes none.
  if (!items_.empty()) CloseLine(font, begin, items_.size(), emptySize, scale);

  float height = 0.0f;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    height += lines_[l].ascent + lines_[l].descent;
    if (l + 1 < lines_.size()) height += lines_[l].gap;
  }
  return height;
}

// Measures the range again from its start. Width is recorded only at non-space items, which leaves
// trailing spaces out but counts leading ones.
void TextLayout::CloseLine(const Font& font, std::size_t begin, std::size_t end, float emptySize, float scale) {
  Line line;
  line.begin = begin;
  line.end = end;
  float pen = 0.0f;
  float maxSize = 0.0f;
  for (std::size_t i = begin; i < end; ++i) {
    pen += Advance(i, begin, scale);
    if (!items_[i].space) line.width = pen;
    maxSize = std::max(maxSize, items_[i].size);
  }
  // Every item's box scales with its size alone, so the largest size sets the line.
  if (begin == end) maxSize = emptySize;
  // With ascent 0.8, descent -0.2, gap 0.1 and size 20 at scale 1, the line takes 16 above the
  // baseline, 4 below and a gap of 2.
  line.ascent = font.Ascent() * maxSize * scale;
  line.descent = -font.Descent() * maxSize * scale;
  line.gap = font.LineGap() * maxSize * scale;
  lines_.push_back(line);
}

bool TextLayout::Fits(const TextLayoutSettings& settings, float blockHeight) const {
  if (blockHeight > settings.rectSize.y + kFitTolerance) return false;
  for (const Line& line : lines_) {
    // Needed even with word wrap, as a single item can be wider than the rect.
    if (line.width > settings.rectSize.x + kFitTolerance) return false;
  }
  return true;
}

// Walks lines_ downwards from the top of the block. Its pen must step exactly as Advance does, or
// the quads would drift from the widths used for wrapping and alignment.
void TextLayout::Place(const Font& font, const TextLayoutSettings& settings, float scale, float blockHeight) {
  glyphs_.clear();
  sprites_.clear();
  const glm::vec2 half = 0.5f * settings.rectSize;
  float top = half.y;
  // The origin is the rect's centre, so half the block lies above it.
  if (settings.vertical == VerticalAlignment::Middle) top = 0.5f * blockHeight;
  if (settings.vertical == VerticalAlignment::Bottom) top = -half.y + blockHeight;
  const auto lineLeft = [&](float width) {
    switch (settings.horizontal) {
      case HorizontalAlignment::Left: return -half.x;
      case HorizontalAlignment::Center: return -0.5f * width;
      case HorizontalAlignment::Right: return half.x - width;
    }
    return -half.x;
  };

  if (lines_.empty()) {
    boundsMin_ = boundsMax_ = {lineLeft(0.0f), top};
    return;
  }
  boundsMin_ = {lineLeft(lines_[0].width), top - blockHeight};
  boundsMax_ = {boundsMin_.x + lines_[0].width, top};

  float baseline = top;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    // y points up, so moving down a line subtracts the previous descent and gap, then this line's
    // ascent.
    if (l > 0) baseline -= lines_[l - 1].descent + lines_[l - 1].gap;
    baseline -= line.ascent;
    const float left = lineLeft(line.width);
    boundsMin_.x = std::min(boundsMin_.x, left);
    boundsMax_.x = std::max(boundsMax_.x, left + line.width);
    float pen = left;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items_[i];
      const TextElement& element = elements_[item.element];
      const float size = item.size * scale;
      if (i > line.begin) pen += item.kerning * size;
      // Blank glyphs such as spaces match neither branch but still move the pen below.
      if (item.glyph != nullptr && item.glyph->HasQuad()) {
        GlyphQuad quad;
        quad.min = {pen + item.glyph->quadMin.x * size, baseline + item.glyph->quadMin.y * size};
        quad.max = {pen + item.glyph->quadMax.x * size, baseline + item.glyph->quadMax.y * size};
        quad.uvTopLeft = item.glyph->uvTopLeft;
        quad.uvBottomRight = item.glyph->uvBottomRight;
        quad.fontSize = size;
        quad.codepoint = element.codepoint;
        quad.hasColor = element.hasColor;
        quad.color = element.color;
        glyphs_.push_back(quad);
      } else if (element.kind == TextElement::Kind::Sprite) {
        SpriteQuad quad;
        quad.sprite = element.sprite;
        quad.min = {pen, baseline + font.Descent() * size};
        quad.max = {pen + (item.advance - kSpriteGapEm) * size, baseline + font.Ascent() * size};
        quad.hasColor = element.hasColor;
        quad.color = element.color;
        sprites_.push_back(quad);
      }
      pen += item.advance * size;
    }
  }
}

}  // namespace engine
