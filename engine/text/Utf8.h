#pragma once
// UTF-8 decoding for text input: turns bytes into code points, mapping every
// malformed sequence to U+FFFD so no input byte is silently lost.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  // Decodes the code point starting at `pos` and advances `pos` past it.
  // Malformed, overlong or truncated sequences yield kReplacement and consume
  // exactly one byte, so decoding always makes progress. Requires pos < text.size().
  static char32_t Next(std::string_view text, std::size_t& pos);

  static void Append(std::string& out, char32_t codepoint);
};

}  // namespace engine
