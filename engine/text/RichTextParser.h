#pragma once
// Turns a label's string into a flat list of text elements (glyphs, inline
// sprites, line breaks) with the size and colour in effect at each. Rich mode
// reads <sprite=N>, <br>, <size=N>...</size> and <color=#RRGGBB>...</color>;
// anything else in angle brackets stays literal text. Stateless.
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct TextElement {
  enum class Kind { Glyph, Sprite, LineBreak };

  Kind kind = Kind::Glyph;
  char32_t codepoint = 0;  // Glyph only
  int sprite = -1;         // Sprite only: index into the label's sprite set
  // The font size from the innermost <size> tag, in the label's units; zero
  // means the label's own size.
  float size = 0.0f;
  // From the innermost <color> tag; without one the label's colour applies.
  bool hasColor = false;
  glm::vec4 color{1.0f};
};

class RichTextParser {
 public:
  // Replaces `out` with the elements of `text` (UTF-8). Plain mode (rich =
  // false) keeps every character; in both modes '\n' is a line break and '\r'
  // is dropped.
  static void Parse(std::string_view text, bool rich, std::vector<TextElement>& out);
};

}  // namespace engine
