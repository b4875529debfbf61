#include "engine/text/RichTextParser.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Longer bracketed runs are prose, not tags; stopping the scan there also keeps
// text full of '<' linear.
constexpr std::size_t kMaxTagLength = 32;
// Digit counts exclude the '#', which is stripped before the length is compared.
constexpr int kHexDigitsRgb = 6;
constexpr int kHexDigitsRgba = 8;
constexpr float kChannelMax = 255.0f;

// Lives for one Parse call, so a tag left open ends with the text. Separate stacks let sizes and
// colours overlap: in "<size=20><color=#FF0000>a</size>b</color>", b is still red but back at the
// label's size.
struct ParseState {
  std::vector<float> sizes;
  std::vector<glm::vec4> colors;
};

// Folds only ASCII capitals, and only in `text`, so `prefix` must be given in lower case or it can
// never match.
bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool Equals(std::string_view text, std::string_view word) {
  return text.size() == word.size() && StartsWith(text, word);
}

// The digit check comes first because from_chars would accept a leading minus. A number too large
// for int is refused through `error`.
bool ParseIndex(std::string_view digits, int& value) {
  if (digits.empty()) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size();
}

// Plain decimals only ("50", "12.5"): no sign, exponent, inf or nan.
bool ParseSize(std::string_view number, float& value) {
  bool sawDigit = false;
  bool sawPoint = false;
  for (char c : number) {
    if (c >= '0' && c <= '9') {
      sawDigit = true;
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      return false;
    }
  }
  // Refuses "" and ".", while ".5" and "5." both pass.
  if (!sawDigit) return false;
  // strtof, in the C locale the game never leaves: the web's libc++ has no
  // float from_chars.
  const std::string text(number);
  char* end = nullptr;
  // strtof reports overflow through errno but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  value = std::strtof(text.c_str(), &end);
  // Zero must be refused: an element size of zero means the label's own size.
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value) && value > 0.0f;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// On failure `color` may already be partly written, so callers use it only when this returns true.
bool ParseColor(std::string_view hex, glm::vec4& color) {
  if (hex.empty() || hex[0] != '#') return false;
  hex.remove_prefix(1);
  if (hex.size() != kHexDigitsRgb && hex.size() != kHexDigitsRgba) return false;
  // Six digits leave alpha at this 1. "#FF8000" gives (1, 128/255, 0, 1).
  color = glm::vec4(1.0f);
  for (std::size_t channel = 0; channel * 2 < hex.size(); ++channel) {
    const int high = HexValue(hex[channel * 2]);
    const int low = HexValue(hex[channel * 2 + 1]);
    if (high < 0 || low < 0) return false;
    color[int(channel)] = float(high * 16 + low) / kChannelMax;
  }
  return true;
}

TextElement Styled(const ParseState& state) {
  TextElement element;
  if (!state.sizes.empty()) element.size = state.sizes.back();
  if (!state.colors.empty()) {
    element.hasColor = true;
    element.color = state.colors.back();
  }
  return element;
}

// Applies the tag `body` (the text between '<' and '>') and returns true, or
// returns false when it is not a tag this parser knows, leaving it literal.
bool ApplyTag(std::string_view body, ParseState& state, std::vector<TextElement>& out) {
  // Each failing path in this method returns before touching the stacks or `out`, so the caller
  // can safely replay the same text as literal characters.
  if (Equals(body, "br") || Equals(body, "br/")) {
    TextElement element = Styled(state);
    element.kind = TextElement::Kind::LineBreak;
    out.push_back(element);
    return true;
  }
  if (StartsWith(body, "sprite=")) {
    int index = 0;
    // Only the number's form is checked here; the layout deals with an index beyond the sprite
    // set.
    if (!ParseIndex(body.substr(7), index)) return false;
    TextElement element = Styled(state);
    element.kind = TextElement::Kind::Sprite;
    element.sprite = index;
    out.push_back(element);
    return true;
  }
  if (StartsWith(body, "size=")) {
    float size = 0.0f;
    if (!ParseSize(body.substr(5), size)) return false;
    state.sizes.push_back(size);
    return true;
  }
  if (StartsWith(body, "color=")) {
    glm::vec4 color;
    if (!ParseColor(body.substr(6), color)) return false;
    state.colors.push_back(color);
    return true;
  }
  // A closing tag with nothing open is an authoring slip worth seeing.
  if (Equals(body, "/size")) {
    if (state.sizes.empty()) return false;
    state.sizes.pop_back();
    return true;
  }
  if (Equals(body, "/color")) {
    if (state.colors.empty()) return false;
    state.colors.pop_back();
    return true;
  }
  return false;
}

}  // namespace

void RichTextParser::Parse(std::string_view text, bool rich, std::vector<TextElement>& out) {
  out.clear();
  ParseState state;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    // Dropping '\r' makes "\r\n" a single break.
    if (c == '\r') {
      ++pos;
      continue;
    }
    if (c == '\n') {
      TextElement element = Styled(state);
      element.kind = TextElement::Kind::LineBreak;
      out.push_back(element);
      ++pos;
      continue;
    }
    if (rich && c == '<') {
      std::size_t end = pos + 1;
      // Stopping at a second '<' lets "a<b<br>" keep the first as text and still read the break.
      while (end < text.size() && end - pos <= kMaxTagLength && text[end] != '>' && text[end] != '<' &&
             text[end] != '\n') {
        ++end;
      }
      if (end < text.size() && text[end] == '>' && ApplyTag(text.substr(pos + 1, end - pos - 1), state, out)) {
        pos = end + 1;
        continue;
      }
    }
    TextElement element = Styled(state);
    // Next moves `pos` forward, so this path needs no increment of its own.
    element.codepoint = Utf8::Next(text, pos);
    out.push_back(element);
  }
}

}  // namespace engine
