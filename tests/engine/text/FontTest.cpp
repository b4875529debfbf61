#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/text/TextLayout.h"

namespace {

// Built on the first call and kept for the whole run, so the atlas is made once. The fixed object
// also keeps glyph addresses stable, which the pointer comparisons further down depend on.
const engine::Font& DejaVu() {
  static const engine::Font font = engine::Font::Load();
  return font;
}

const engine::Font& BuiltIn() {
  static const engine::Font font = engine::Font::BuiltIn();
  return font;
}

// The atlas is stored row by row, so pixel (3, 2) of a 512-wide atlas is element 2 * 512 + 3 =
// 1027. Coordinates are not range-checked.
int AtlasAt(const engine::Font& font, int x, int y) {
  return font.AtlasPixels()[std::size_t(y) * font.AtlasWidth() + x];
}

TEST(Font, BuildsFromTheDefaultTtf) {
  const engine::Font& font = DejaVu();
  // Load falls back to the built-in font when the file is unusable, so this is what shows that the
  // default file was really read.
  ASSERT_FALSE(font.IsBuiltIn());
  EXPECT_EQ(font.SourcePath(), engine::Font::kDefaultPath);
  EXPECT_EQ(font.AtlasPixels().size(), std::size_t(font.AtlasWidth()) * font.AtlasHeight());
  std::printf("font build: %.1f ms, atlas %dx%d\n", font.BuildMilliseconds(), font.AtlasWidth(), font.AtlasHeight());
}

TEST(Font, HasEveryPrintableAsciiGlyphInsideTheAtlas) {
  for (const engine::Font* font : {&DejaVu(), &BuiltIn()}) {
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
      const engine::FontGlyph* glyph = font->Find(c);
      ASSERT_NE(glyph, nullptr) << "U+" << std::hex << unsigned(c) << " builtIn=" << font->IsBuiltIn();
      EXPECT_GT(glyph->advance, 0.0f);
      // A space moves the pen but has nothing to draw, so it must have an advance and no quad.
      if (c == U' ') {
        EXPECT_FALSE(glyph->HasQuad());
        continue;
      }
      ASSERT_TRUE(glyph->HasQuad()) << char(c);
      EXPECT_GE(glyph->atlasX, 0);
      EXPECT_GE(glyph->atlasY, 0);
      EXPECT_LE(glyph->atlasX + glyph->atlasWidth, font->AtlasWidth());
      EXPECT_LE(glyph->atlasY + glyph->atlasHeight, font->AtlasHeight());
      // Scaling a UV by the atlas size must give back the pixel rectangle, which means UVs lie on
      // pixel edges with no half-pixel inset.
      EXPECT_FLOAT_EQ(glyph->uvTopLeft.x * float(font->AtlasWidth()), float(glyph->atlasX));
      EXPECT_FLOAT_EQ(glyph->uvTopLeft.y * float(font->AtlasHeight()), float(glyph->atlasY));
      EXPECT_FLOAT_EQ(glyph->uvBottomRight.y * float(font->AtlasHeight()), float(glyph->atlasY + glyph->atlasHeight));
      EXPECT_LT(glyph->quadMin.x, glyph->quadMax.x);
      EXPECT_LT(glyph->quadMin.y, glyph->quadMax.y);
    }
  }
}

TEST(Font, HasTheExtraGlyphsOfTheTtf) {
  // These are checked against the TrueType font alone; the built-in set covers ASCII only.
  for (char32_t c : engine::Font::ExtraCodepoints()) {
    const engine::FontGlyph* glyph = DejaVu().Find(c);
    ASSERT_NE(glyph, nullptr) << "U+" << std::hex << unsigned(c);
    EXPECT_TRUE(glyph->HasQuad());
  }
}

TEST(Font, FieldIsInsideAtTheCentreOfIAndOutsideAtItsCorner) {
  for (const engine::Font* font : {&DejaVu(), &BuiltIn()}) {
    const engine::FontGlyph& glyph = font->GlyphFor(U'I');
    // The middle of the rectangle falls on the stem of the 'I', while its first pixel lies in the
    // padding around the shape. Values above kOnEdgeValue are inside the outline, values below it
    // outside.
    const int centre = AtlasAt(*font, glyph.atlasX + glyph.atlasWidth / 2, glyph.atlasY + glyph.atlasHeight / 2);
    const int corner = AtlasAt(*font, glyph.atlasX, glyph.atlasY);
    EXPECT_GT(centre, engine::Font::kOnEdgeValue) << "builtIn=" << font->IsBuiltIn();
    EXPECT_LT(corner, engine::Font::kOnEdgeValue) << "builtIn=" << font->IsBuiltIn();
  }
}

// 'T' is wide at its top and narrow at its foot: with v = 0 at the top row the
// wide row must come first in the atlas. '_' must hang below the baseline.
TEST(Font, AtlasRowsRunTopDownLikeTheUvs) {
  for (const engine::Font* font : {&DejaVu(), &BuiltIn()}) {
    const engine::FontGlyph& glyph = font->GlyphFor(U'T');
    // Counts the pixels of one glyph row that lie strictly inside the outline.
    const auto insideCount = [&](int row) {
      int count = 0;
      for (int x = 0; x < glyph.atlasWidth; ++x) {
        count += AtlasAt(*font, glyph.atlasX + x, glyph.atlasY + row) > engine::Font::kOnEdgeValue;
      }
      return count;
    };
    // Both rows sit two pixels in from the padding, one from each end. With a padding of 4 and a
    // height of 40, say, they would be rows 6 and 33 of 0 to 39.
    const int nearTop = engine::Font::kPadding + 2;
    const int nearFoot = glyph.atlasHeight - engine::Font::kPadding - 3;
    EXPECT_GT(insideCount(nearTop), 2 * insideCount(nearFoot)) << "builtIn=" << font->IsBuiltIn();
    EXPECT_GT(insideCount(nearFoot), 0) << "builtIn=" << font->IsBuiltIn();
    const engine::FontGlyph& underscore = font->GlyphFor(U'_');
    // The sum is twice the quad's vertical centre, and the baseline is y = 0, so a negative sum
    // puts the centre below it.
    EXPECT_LT(underscore.quadMin.y + underscore.quadMax.y, 0.0f) << "builtIn=" << font->IsBuiltIn();
  }
}

TEST(Font, MissingCodepointsUseTheQuestionMark) {
  EXPECT_EQ(DejaVu().Find(U'漢'), nullptr);
  // Comparing addresses shows that the very same glyph entry is returned, not one that merely
  // looks alike.
  EXPECT_EQ(&DejaVu().GlyphFor(U'漢'), &DejaVu().GlyphFor(U'?'));
  // The built-in set is ASCII only but shows accented letters as their base.
  EXPECT_EQ(&BuiltIn().GlyphFor(U'ş'), &BuiltIn().GlyphFor(U's'));
  // The euro sign has no base letter to fall back on, so it ends at the question mark.
  EXPECT_EQ(&BuiltIn().GlyphFor(U'€'), &BuiltIn().GlyphFor(U'?'));
}

TEST(Font, DigitsAreTabularAndKerningIsRead) {
  // DejaVu's figures are tabular already; the game's Quicksand has
  // proportional ones (its '1' half as wide as its '4') and gets them evened.
  static const engine::Font quicksand =
      engine::Font::Load(std::string(CUBEFLOOD_SOURCE_DIR) + "/assets/Fonts/Quicksand-Bold.ttf");
  ASSERT_FALSE(quicksand.IsBuiltIn());
  const struct {
    const char* name;
    const engine::Font& font;
    bool evened;  // ours: each digit's ink in the middle of its cell
  } fonts[] = {{"DejaVu", DejaVu(), false}, {"Quicksand", quicksand, true}};
  const float pad = float(engine::Font::kPadding) / engine::Font::kTtfBasePixelSize;  // em
  const float pixel = 1.0f / engine::Font::kTtfBasePixelSize;
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.name);
    const float advance = f.font.GlyphFor(U'0').advance;
    for (char32_t a = U'0'; a <= U'9'; ++a) {
      const engine::FontGlyph& g = f.font.GlyphFor(a);
      EXPECT_FLOAT_EQ(g.advance, advance);
      for (char32_t b = U'0'; b <= U'9'; ++b) EXPECT_EQ(f.font.Kerning(a, b), 0.0f);
    }
    // Centred ink in equal cells: "144" is spaced as evenly as "444".
    if (f.evened) {
      for (char32_t a = U'0'; a <= U'9'; ++a) {
        const engine::FontGlyph& g = f.font.GlyphFor(a);
        const float leftSide = g.quadMin.x + pad, rightSide = advance - (g.quadMax.x - pad);
        EXPECT_NEAR(leftSide, rightSide, 2 * pixel) << "digit " << char(a) << " is not centred in its cell";
      }
    }
  }
  EXPECT_LT(DejaVu().Kerning(U'A', U'V'), 0.0f);
}

class FontFallback : public ::testing::Test {
 protected:
  // The quiet flag and the history belong to the log as a whole, not to a test, so the flag is put
  // back in TearDown.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearHistory();
  }
  void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_F(FontFallback, UnusableFileLogsItsPathAndStillDrawsText) {
  const std::filesystem::path garbage = std::filesystem::temp_directory_path() / "cubeflood_not_a_font.ttf";
  {
    // The enclosing block closes the stream, so the text is on disk before Load opens the file.
    std::ofstream file(garbage, std::ios::binary);
    file << "this is not a TrueType file";
  }
  // One path does not exist and the other opens but holds no font; both must end in the same
  // fallback.
  const std::string paths[] = {"/nonexistent/fonts/Missing.ttf", garbage.string()};
  for (const std::string& path : paths) {
    engine::Log::ClearHistory();
    const engine::Font font = engine::Font::Load(path);
    EXPECT_TRUE(font.IsBuiltIn()) << path;
    ASSERT_EQ(engine::Log::History().size(), 1u) << path;
    EXPECT_NE(engine::Log::History()[0].find(path), std::string::npos) << engine::Log::History()[0];

    engine::TextLayout layout;
    engine::TextLayoutSettings settings;
    settings.rectSize = {400.0f, 100.0f};
    layout.Build(font, "Level 12", settings);
    EXPECT_EQ(layout.Glyphs().size(), 7u) << path;  // the space draws nothing
    EXPECT_GT(layout.BoundsMax().x - layout.BoundsMin().x, 0.0f);
  }
  std::filesystem::remove(garbage);
}

}  // namespace
