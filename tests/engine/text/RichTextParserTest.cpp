#include "engine/text/RichTextParser.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/text/Utf8.h"

namespace {

using engine::TextElement;

// Glyphs as themselves, sprites as [sN], breaks as |, and {N} wherever the
// size changes ({0} = back to the label's size).
std::string Describe(const std::vector<TextElement>& elements) {
  std::ostringstream out;
  // An element size of 0 stands for the label's own size, so starting from 0 means untagged text
  // prints no marker.
  float size = 0.0f;
  for (const TextElement& element : elements) {
    if (element.size != size) {
      size = element.size;
      out << '{' << size << '}';
    }
    switch (element.kind) {
      case TextElement::Kind::Glyph: {
        std::string utf8;
        engine::Utf8::Append(utf8, element.codepoint);
        out << utf8;
        break;
      }
      case TextElement::Kind::Sprite: out << "[s" << element.sprite << ']'; break;
      case TextElement::Kind::LineBreak: out << '|'; break;
    }
  }
  return out.str();
}

std::string Parse(std::string_view text, bool rich = true) {
  std::vector<TextElement> elements;
  engine::RichTextParser::Parse(text, rich, elements);
  return Describe(elements);
}

TEST(RichTextParser, ReadsKnownTagsAndKeepsEverythingElseLiteral) {
  // Sizes nest like a stack: after 50 then 20, the first closing tag returns to 50 and the second
  // to 0. A "\r\n" pair counts as one break, and a closing tag with nothing open stays literal.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Level 12", "Level 12"},
      {"a<br>b", "a|b"},
      {"a<BR>b<br/>c", "a|b|c"},
      {"a\nb\r\nc", "a|b|c"},
      {"<sprite=0>100", "[s0]100"},
      {"x<sprite=12>", "x[s12]"},
      {"a<size=50>b</size>c", "a{50}b{0}c"},
      {"a<size=50>b<size=20>c</size>d</size>e", "a{50}b{20}c{50}d{0}e"},
      {"<size=12.5>x", "{12.5}x"},
      {"<size=50>big<br>still", "{50}big|still"},
      // Unknown and malformed tags stay as written.
      {"<b>bold</b>", "<b>bold</b>"},
      {"<size=abc>x", "<size=abc>x"},
      {"<size=>x", "<size=>x"},
      {"<size=0>x", "<size=0>x"},
      {"<size=-5>x", "<size=-5>x"},
      {"<size=1e3>x", "<size=1e3>x"},
      {"<size=1.2.3>x", "<size=1.2.3>x"},
      {"<sprite=", "<sprite="},
      {"<sprite=>", "<sprite=>"},
      {"<sprite=-1>", "<sprite=-1>"},
      {"<sprite=99999999999>", "<sprite=99999999999>"},
      {"</size>x", "</size>x"},
      {"a < b > c", "a < b > c"},
      {"<<br>", "<|"},
      {"<", "<"},
      {">", ">"},
      {"<br\n>", "<br|>"},
      {"<color=#12345>x", "<color=#12345>x"},
      {"çİ…", "çİ…"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

TEST(RichTextParser, PlainModeKeepsTagsAsText) { EXPECT_EQ(Parse("<sprite=0>a<br>b\nc", false), "<sprite=0>a<br>b|c"); }

TEST(RichTextParser, ColorTagsNestAndClose) {
  std::vector<TextElement> elements;
  // Six hex digits leave alpha at 1; eight carry it in the last pair, where 80 is 128 / 255, about
  // 0.5.
  engine::RichTextParser::Parse("<color=#FF8000>a<color=#00FF0080>b</color>c</color>d", true, elements);
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_TRUE(elements[0].hasColor);
  EXPECT_NEAR(elements[0].color.r, 1.0f, 1e-6);
  EXPECT_NEAR(elements[0].color.g, 128.0f / 255.0f, 1e-6);
  EXPECT_NEAR(elements[0].color.a, 1.0f, 1e-6);
  EXPECT_NEAR(elements[1].color.g, 1.0f, 1e-6);
  EXPECT_NEAR(elements[1].color.a, 128.0f / 255.0f, 1e-6);
  // Closing the inner tag brings back the outer colour; closing the outer one leaves no colour
  // set, rather than some default value.
  EXPECT_EQ(elements[2].color, elements[0].color);
  EXPECT_FALSE(elements[3].hasColor);
}

}  // namespace
