#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Next moves pos forward itself; the loop ends only because it consumes at least one byte per
// call, bad bytes included.
std::vector<char32_t> DecodeAll(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(engine::Utf8::Next(text, pos));
  return out;
}

TEST(Utf8, DecodesAndReplacesMalformedBytesOneByOne) {
  constexpr char32_t kBad = engine::Utf8::kReplacement;
  const struct {
    const char* name;
    std::string text;
    std::vector<char32_t> expected;
  } cases[] = {
      {"ascii", "Lv 1", {U'L', U'v', U' ', U'1'}},
      {"two-byte", "\xC3\xA7\xC4\xB0", {U'ç', U'İ'}},
      {"three-byte", "\xE2\x80\xA6", {U'…'}},
      {"four-byte", "\xF0\x9F\x98\x80", {0x1F600}},
      {"stray continuation",
       "a\x80"
       "b",
       {U'a', kBad, U'b'}},
      {"truncated at end", "a\xE2\x80", {U'a', kBad, kBad}},
      {"broken sequence",
       "\xC3"
       "A",
       {kBad, U'A'}},
      {"overlong slash", "\xC0\xAF", {kBad, kBad}},
      {"surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
      {"invalid lead", "\xFF", {kBad}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.text), c.expected) << c.name;
}

TEST(Utf8, AppendRoundTrips) {
  const std::u32string codepoints = U"aç…\U0001F600";
  std::string text;
  for (char32_t c : codepoints) engine::Utf8::Append(text, c);
  EXPECT_EQ(DecodeAll(text), std::vector<char32_t>(codepoints.begin(), codepoints.end()));
}

}  // namespace
