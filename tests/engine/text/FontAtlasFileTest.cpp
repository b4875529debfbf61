#include "engine/text/FontAtlasFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/text/TextLayout.h"

namespace {

const engine::Font& DejaVu() {
  // Loaded on the first call and then shared by the tests, which see it as const.
  static const engine::Font font = engine::Font::Load();
  return font;
}

std::string TempPath(const char* name) {
  // The temp folder is shared, so each test uses its own file name and removes what it wrote.
  return (std::filesystem::temp_directory_path() / (std::string("cubeflood-") + name)).string();
}

// The same text lays out to the same quads and uvs with either font.
void ExpectSameLayout(const engine::Font& a, const engine::Font& b) {
  engine::TextLayoutSettings settings;
  settings.fontSize = 40;
  settings.rectSize = {600, 100};
  engine::TextLayout la, lb;
  // The text mixes kerning pairs such as AV, digits, spaces and letters outside ASCII.
  la.Build(a, "AVA Wo 1250 çğ ×?", settings);
  lb.Build(b, "AVA Wo 1250 çğ ×?", settings);
  // Stops this helper before the loop could index past the shorter list.
  ASSERT_EQ(la.Glyphs().size(), lb.Glyphs().size());
  for (size_t i = 0; i < la.Glyphs().size(); ++i) {
    // Compared without a tolerance: the decoded metrics must match exactly, not nearly.
    EXPECT_EQ(la.Glyphs()[i].min, lb.Glyphs()[i].min) << i;
    EXPECT_EQ(la.Glyphs()[i].max, lb.Glyphs()[i].max) << i;
    EXPECT_EQ(la.Glyphs()[i].uvTopLeft, lb.Glyphs()[i].uvTopLeft) << i;
  }
}

TEST(FontAtlasFile, RoundTripsTheBuiltFontExactly) {
  const engine::Font builtIn = engine::Font::BuiltIn();
  for (const engine::Font* font : {&DejaVu(), &builtIn}) {
    std::string why;
    const std::optional<engine::Font> back = engine::FontAtlasFile::Decode(engine::FontAtlasFile::Encode(*font), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->IsBuiltIn(), font->IsBuiltIn());
    EXPECT_EQ(back->AtlasPixels(), font->AtlasPixels());
    EXPECT_EQ(back->AtlasWidth(), font->AtlasWidth());
    EXPECT_EQ(back->LineHeight(), font->LineHeight());
    EXPECT_EQ(back->Kerning(U'A', U'V'), font->Kerning(U'A', U'V'));
    EXPECT_EQ(back->GlyphFor(U'é').uvTopLeft, font->GlyphFor(U'é').uvTopLeft)
        << "accents (aliases in the built-in set)";
    ExpectSameLayout(*font, *back);
  }
}

TEST(FontAtlasFile, RefusesDamagedBytes) {
  const std::vector<uint8_t> good = engine::FontAtlasFile::Encode(DejaVu());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"cut in the glyphs", {good.begin(), good.begin() + 200}},
      {"cut before the checksum", {good.begin(), good.end() - 1}},
      {"one byte more", good},
  };
  // Index 3 is the "one byte more" entry, so the order of the list above matters.
  cases[3].bytes.push_back(0);
  // With the layout used in the next test, 0 falls in the magic, 12 is the built-in flag and 40 is
  // the last byte of the glyph count. The final offset still lies before the four checksum bytes.
  for (size_t at : {size_t(0), size_t(12), size_t(40), good.size() / 2, good.size() - 10}) {
    Case flipped{"a flipped byte", good};
    // XOR with a nonzero mask is certain to change the byte, whatever it held.
    flipped.bytes[at] ^= 0x40;
    cases.push_back(flipped);
  }
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(engine::FontAtlasFile::Decode(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// A file whose checksum is right but whose counts lie is refused by its ranges.
TEST(FontAtlasFile, RefusesConsistentFilesWithImpossibleSizes) {
  std::vector<uint8_t> bytes = engine::FontAtlasFile::Encode(DejaVu());
  // Recomputes the 32-bit FNV-1a hash over all but the last four bytes and stores it there.
  // Without this the checksum would refuse the edited file and the range checks would not be
  // reached.
  auto reseal = [](std::vector<uint8_t>& b) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i + 4 < b.size(); ++i) h = (h ^ b[i]) * 16777619u;
    std::memcpy(b.data() + b.size() - 4, &h, 4);
  };
  // Comes to 29, which is not a multiple of four, so the fields are patched with memcpy. It must
  // follow any change to the header layout.
  constexpr size_t kWidthAt = 8 + 4 + 1 + 4 * 4;  // magic, version, built-in flag, four metrics
  for (int32_t width : {0, -5, 100000}) {
    std::vector<uint8_t> b = bytes;
    std::memcpy(b.data() + kWidthAt, &width, 4);
    reseal(b);
    std::string why;
    EXPECT_FALSE(engine::FontAtlasFile::Decode(b, &why)) << width;
    // The reason must name the atlas size, which shows that the checksum was accepted.
    EXPECT_NE(why.find("atlas size"), std::string::npos) << why;
  }
  std::vector<uint8_t> b = bytes;
  const uint32_t glyphs = 0xFFFFFFFF;
  // The glyph count sits eight bytes after the width, at offset 37.
  std::memcpy(b.data() + kWidthAt + 8, &glyphs, 4);
  reseal(b);
  EXPECT_FALSE(engine::FontAtlasFile::Decode(b));
}

TEST(FontAtlasFile, MissingOrDamagedFileFallsBackToTheTtfWithOneLine) {
  const std::string path = TempPath("damaged.sdffont");
  { std::ofstream(path, std::ios::binary) << "not a font"; }
  engine::Log::SetQuiet(true);
  for (const std::string& atlas : {path, TempPath("missing.sdffont")}) {
    engine::Log::ClearHistory();
    const engine::Font font = engine::FontAtlasFile::LoadOrBuild(atlas, engine::Font::kDefaultPath);
    // The fallback must reach the TTF and not drop further to the built-in font.
    EXPECT_FALSE(font.IsBuiltIn()) << atlas;
    EXPECT_EQ(font.SourcePath(), engine::Font::kDefaultPath);
    ASSERT_EQ(engine::Log::History().size(), 1u) << atlas;
    EXPECT_NE(engine::Log::History()[0].find(atlas), std::string::npos);
  }
  // The quiet setting belongs to the whole process, so it is put back for the tests that follow.
  engine::Log::SetQuiet(false);
  std::filesystem::remove(path);
}

TEST(FontAtlasFile, SavedFileLoadsWithoutALogLine) {
  const std::string path = TempPath("good.sdffont");
  ASSERT_TRUE(engine::FontAtlasFile::Save(DejaVu(), path));
  engine::Log::ClearHistory();
  // The TTF path does not exist, so a failed atlas load could not be hidden by a rebuild from it.
  const engine::Font font = engine::FontAtlasFile::LoadOrBuild(path, "/nonexistent.ttf");
  EXPECT_TRUE(engine::Log::History().empty());
  EXPECT_EQ(font.SourcePath(), path);
  EXPECT_EQ(font.AtlasPixels(), DejaVu().AtlasPixels());
  std::filesystem::remove(path);
}

// The atlas the build shipped is the one the TTF gives today.
TEST(FontAtlasFile, ShippedAtlasMatchesTheTtf) {
  const std::string path = std::string(CUBEFLOOD_BINARY_DIR) + "/assets/" + engine::FontAtlasFile::kDefaultName;
  std::string why;
  const std::optional<engine::Font> shipped = engine::FontAtlasFile::Load(path, &why);
  ASSERT_TRUE(shipped) << path << ": " << why;
  const engine::Font ttf = engine::Font::Load(std::string(CUBEFLOOD_SOURCE_DIR) + "/assets/Fonts/Quicksand-Bold.ttf");
  // Makes sure a real TTF was loaded, since comparing against the built-in font would prove
  // nothing about the shipped atlas.
  ASSERT_FALSE(ttf.IsBuiltIn());
  EXPECT_EQ(shipped->AtlasPixels(), ttf.AtlasPixels());
  ExpectSameLayout(*shipped, ttf);
}

}  // namespace
