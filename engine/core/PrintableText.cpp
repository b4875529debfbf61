/*
 * Copies text in one pass, keeping printable ASCII and the longer sequences PrintableSequence
 * accepts, and writing other bytes as four-character escapes. After a rejected byte the loop moves
 * on by one, so a good sequence right behind it is still kept.
 */
#include "engine/core/PrintableText.h"

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence at text[i] that is not a C1
// control (U+0080..U+009F, which terminals also obey), or 0.
size_t PrintableSequence(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  // Tested before the later bytes are read, so a sequence cut off by the end of the text is
  // refused.
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  // C2 9B is U+009B and is refused, while C2 A9 is U+00A9 and passes.
  if (lead == 0xC2 && byte(i + 1) < 0xA0) return 0;
  return length;
}

}  // namespace

std::string PrintableText::Of(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (size_t length = c >= 0x80 ? PrintableSequence(text, i) : 0) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
    ++i;
  }
  return out;
}

}  // namespace engine
