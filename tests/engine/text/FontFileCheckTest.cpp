// Fonts damaged the ways a truncated download or a hostile file would be: the
// check names the fault before stb_truetype reads anything, and the game
// draws with its built-in glyphs.
#include "engine/text/FontFileCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/FileSystem.h"
#include "engine/text/Font.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// When the read yields nothing the result is an empty vector, and both tests that use it skip on
// that instead of failing.
Bytes ShippedFont() {
  auto text = engine::FileSystem::ReadWholeFile(engine::Font::kDefaultPath, engine::FontFileCheck::kMaxFileBytes);
  return text ? Bytes(text->begin(), text->end()) : Bytes{};
}

std::uint32_t Get16(const Bytes& b, std::size_t at) { return std::uint32_t(b[at]) << 8 | b[at + 1]; }
std::uint32_t Get32(const Bytes& b, std::size_t at) { return Get16(b, at) << 16 | Get16(b, at + 2); }
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v >> 8);
  b[at + 1] = std::uint8_t(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xffff);
}
// The directory record of a table.
std::size_t Record(const Bytes& b, const char* tag) {
  for (std::size_t i = 0, n = Get16(b, 4); i < n; ++i)
    if (std::string(reinterpret_cast<const char*>(&b[12 + 16 * i]), 4) == tag) return 12 + 16 * i;
  ADD_FAILURE() << "no table " << tag;
  return 0;
}
std::size_t Table(const Bytes& b, const char* tag) { return Get32(b, Record(b, tag) + 8); }
// Where glyph g's outline starts (the shipped font uses long offsets).
std::size_t Glyph(const Bytes& b, std::uint32_t g) { return Table(b, "glyf") + Get32(b, Table(b, "loca") + 4 * g); }
std::uint32_t FirstComposite(const Bytes& b) {
  for (std::uint32_t g = 0;; ++g)
    if (Get32(b, Table(b, "loca") + 4 * g) != Get32(b, Table(b, "loca") + 4 * g + 4) && (b[Glyph(b, g)] & 0x80))
      return g;
}
std::uint32_t FirstSimpleWithTwoContours(const Bytes& b) {
  for (std::uint32_t g = 0;; ++g)
    if (Get32(b, Table(b, "loca") + 4 * g) != Get32(b, Table(b, "loca") + 4 * g + 4) && Get16(b, Glyph(b, g)) == 2)
      return g;
}

class FontFileCheck : public services_test::QuietLog {};

TEST_F(FontFileCheck, TheShippedFontPasses) {
  const Bytes font = ShippedFont();
  if (font.empty()) GTEST_SKIP() << "no " << engine::Font::kDefaultPath;
  EXPECT_EQ(engine::FontFileCheck::Problem(font), "");
}

TEST_F(FontFileCheck, DamagedFontsAreNamedAndFallBackToTheBuiltInGlyphs) {
  const Bytes shipped = ShippedFont();
  if (shipped.empty()) GTEST_SKIP() << "no " << engine::Font::kDefaultPath;
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* says;
  };
  const Case cases[] = {
      {"truncated at 20000 bytes (crashed in stbtt_InitFont)", [](Bytes& b) { b.resize(20000); }, "outside the file"},
      {"a header and nothing more", [](Bytes& b) { b.resize(8); }, "shorter than a font header"},
      {"a directory longer than the file", [](Bytes& b) { Put16(b, 4, 0xffff); }, "table directory"},
      {"CFF outlines", [](Bytes& b) { Put32(b, 0, 0x4f54544f); }, "not a TrueType font"},
      {"no units per em", [](Bytes& b) { Put16(b, Table(b, "head") + 18, 0); }, "units per em"},
      {"no horizontal metrics", [](Bytes& b) { Put16(b, Table(b, "hhea") + 34, 0); }, "horizontal metrics"},
      {"more glyphs than metrics", [](Bytes& b) { Put16(b, Table(b, "maxp") + 4, 0xffff); }, "too short"},
      {"a glyph past the glyf table", [](Bytes& b) { Put32(b, Table(b, "loca") + 8, 0x7fffffff); },
       "outside the 'glyf'"},
      {"a composite made of itself",
       [](Bytes& b) {
         const std::uint32_t g = FirstComposite(b);
         Put16(b, Glyph(b, g) + 12, g);
       },
       "refer back"},
      {"a component placed by point numbers",
       [](Bytes& b) {
         const std::size_t at = Glyph(b, FirstComposite(b)) + 10;
         Put16(b, at, Get16(b, at) & ~0x2u);
       },
       "point numbers"},
      {"contours ending out of order", [](Bytes& b) { Put16(b, Glyph(b, FirstSimpleWithTwoContours(b)) + 12, 0); },
       "increasing order"},
      {"a glyph box thousands of ems wide",
       [](Bytes& b) {
         const std::size_t at = Glyph(b, FirstSimpleWithTwoContours(b));
         Put16(b, at + 2, 0x8001);
         Put16(b, at + 6, 0x7fff);
       },
       "larger than"},
      {"a character map naming glyphs that do not exist",
       [](Bytes& b) {
         // The format-12 subtable stb_truetype picks; its first group's start glyph.
         const std::size_t cmap = Table(b, "cmap");
         for (std::size_t i = 0, n = Get16(b, cmap + 2); i < n; ++i)
           if (Get16(b, cmap + 4 + 8 * i) == 3 && Get16(b, cmap + 4 + 8 * i + 2) == 10)
             Put32(b, cmap + Get32(b, cmap + 4 + 8 * i + 4) + 16 + 8, 0xfffff);
       },
       "does not exist"},
      {"kerning pairs past their table", [](Bytes& b) { Put16(b, Table(b, "kern") + 10, 0xffff); }, "'kern'"},
  };
  services_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes font = shipped;
    c.damage(font);
    const std::string problem = engine::FontFileCheck::Problem(font);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    const std::string path = dir.File("damaged.ttf");
    ASSERT_TRUE(engine::FileSystem::WriteWholeFile(path, std::string(font.begin(), font.end())));
    engine::Log::ClearHistory();
    EXPECT_TRUE(engine::Font::Load(path).IsBuiltIn());
    ASSERT_EQ(engine::Log::History().size(), 1u);
    EXPECT_NE(engine::Log::History()[0].find(path), std::string::npos) << engine::Log::History()[0];
  }
}

TEST_F(FontFileCheck, AFolderOrADeviceGivenAsTheFontFallsBackWithOneLine) {
  services_test::TempDir dir;
  // A directory has no file contents to read, and /dev/zero has no end, so a loader that read on
  // until end of file would never return.
  for (const std::string& path : {dir.Path(), std::string("/dev/zero")}) {  // --font DIR threw before
    SCOPED_TRACE(path);
    engine::Log::ClearHistory();
    EXPECT_TRUE(engine::Font::Load(path).IsBuiltIn());
    ASSERT_EQ(engine::Log::History().size(), 1u);
    EXPECT_NE(engine::Log::History()[0].find(path), std::string::npos) << engine::Log::History()[0];
  }
}

}  // namespace
