#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::HorizontalAlignment;
using engine::TextLayout;
using engine::TextLayoutSettings;
using engine::VerticalAlignment;

constexpr float kTolerance = 1e-3f;

// The font is loaded once for the suite and shared, while settings and layout are made anew for
// each test, so a test may change them freely.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font = new engine::Font(engine::Font::Load()); }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }

  TextLayoutTest() {
    settings.fontSize = 40.0f;
    settings.rectSize = {600.0f, 300.0f};
  }

  // Lays out into the one shared member, so a second call replaces what an earlier returned
  // reference shows. Width or height needed from the first text must be saved before the next
  // call.
  const TextLayout& Build(std::string_view text) {
    layout.Build(*font, text, settings);
    return layout;
  }
  float BoundsWidth() const { return layout.BoundsMax().x - layout.BoundsMin().x; }
  float BoundsHeight() const { return layout.BoundsMax().y - layout.BoundsMin().y; }
  // The pen position a glyph quad was placed at, undoing its bearing.
  float PenX(const engine::GlyphQuad& quad) const {
    // A quad starts at pen + quadMin.x * fontSize, so subtracting that bearing recovers the pen.
    // Using the quad's own fontSize keeps this right inside size tags.
    return quad.min.x - font->GlyphFor(quad.codepoint).quadMin.x * quad.fontSize;
  }
  // The same step vertically: quadMin.y is measured from the baseline, so removing it leaves the
  // baseline's height.
  float Baseline(const engine::GlyphQuad& quad) const {
    return quad.min.y - font->GlyphFor(quad.codepoint).quadMin.y * quad.fontSize;
  }

  static engine::Font* font;
  TextLayoutSettings settings;
  TextLayout layout;
};

engine::Font* TextLayoutTest::font = nullptr;

TEST_F(TextLayoutTest, CentredTextIsCentredOnTheOrigin) {
  settings.horizontal = HorizontalAlignment::Center;
  settings.vertical = VerticalAlignment::Middle;
  for (const char* text : {"Level 12", "a\nmuch longer line", "<size=80>big</size> small"}) {
    Build(text);
    // Minimum plus maximum is twice the centre, so a sum of zero means centred on that axis.
    EXPECT_NEAR(layout.BoundsMin().x + layout.BoundsMax().x, 0.0f, kTolerance) << text;
    EXPECT_NEAR(layout.BoundsMin().y + layout.BoundsMax().y, 0.0f, kTolerance) << text;
    EXPECT_GT(BoundsWidth(), 0.0f);
  }
}

TEST_F(TextLayoutTest, AlignmentPutsTheBoundsAgainstTheRectEdges) {
  // With the fixture's 600 by 300 rectangle the edges lie at x = -300 and 300 and at y = -150 and
  // 150.
  const float halfWidth = settings.rectSize.x / 2;
  const float halfHeight = settings.rectSize.y / 2;
  const struct {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
  } cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom},
      {HorizontalAlignment::Right, VerticalAlignment::Top},
      {HorizontalAlignment::Left, VerticalAlignment::Bottom},
  };
  for (const auto& c : cases) {
    settings.horizontal = c.horizontal;
    settings.vertical = c.vertical;
    Build("Score\n1234");
    const bool left = c.horizontal == HorizontalAlignment::Left;
    const bool top = c.vertical == VerticalAlignment::Top;
    EXPECT_NEAR(left ? layout.BoundsMin().x : layout.BoundsMax().x, left ? -halfWidth : halfWidth, kTolerance);
    EXPECT_NEAR(top ? layout.BoundsMax().y : layout.BoundsMin().y, top ? halfHeight : -halfHeight, kTolerance);
    // Every glyph's pen lies inside the bounds.
    for (const auto& quad : layout.Glyphs()) {
      // This tests where pens stand, not the ink, since a glyph's outline may reach a little
      // outside its advance.
      EXPECT_GE(PenX(quad), layout.BoundsMin().x - kTolerance);
      EXPECT_LE(PenX(quad), layout.BoundsMax().x + kTolerance);
    }
  }
}

TEST_F(TextLayoutTest, RightAlignedLinesEndAtTheSameEdge) {
  settings.horizontal = HorizontalAlignment::Right;
  Build("1\n22222");
  // Glyph 0 is the '1' and glyphs 1 to 5 are the twos; the line break adds no quad.
  ASSERT_EQ(layout.Glyphs().size(), 6u);
  const float advance = font->GlyphFor(U'2').advance * settings.fontSize;
  // The lone '1' sits under the last '2'.
  EXPECT_NEAR(PenX(layout.Glyphs()[0]), PenX(layout.Glyphs()[5]), kTolerance);
  // The line ends where the last advance ends, not at the last digit's ink, so pen plus advance
  // meets the right edge at 300.
  EXPECT_NEAR(PenX(layout.Glyphs()[5]) + advance, settings.rectSize.x / 2, kTolerance);
}

TEST_F(TextLayoutTest, LinesAreOneLineHeightApart) {
  for (const char* text : {"A\nA", "A<br>A"}) {
    Build(text);
    ASSERT_EQ(layout.LineCount(), 2) << text;
    ASSERT_EQ(layout.Glyphs().size(), 2u);
    const float lineHeight = font->LineHeight() * settings.fontSize;
    // With y up, the first line has the higher baseline, so the difference is positive.
    EXPECT_NEAR(Baseline(layout.Glyphs()[0]) - Baseline(layout.Glyphs()[1]), lineHeight, kTolerance) << text;
    // Descent is negative, so ascent minus descent is one line's full box. Two lines take one line
    // height between their baselines plus one such box.
    EXPECT_NEAR(BoundsHeight(), lineHeight + (font->Ascent() - font->Descent()) * settings.fontSize, kTolerance);
  }
}

TEST_F(TextLayoutTest, EmptyLinesStillTakeTheirHeight) {
  Build("A\n\nA");
  EXPECT_EQ(layout.LineCount(), 3);
  ASSERT_EQ(layout.Glyphs().size(), 2u);
  // The empty middle line has no quads but keeps its place, so the two letters are two line
  // heights apart.
  EXPECT_NEAR(Baseline(layout.Glyphs()[0]) - Baseline(layout.Glyphs()[1]), 2 * font->LineHeight() * settings.fontSize,
              kTolerance);
}

TEST_F(TextLayoutTest, SizeTagEnlargesOnlyItsPart) {
  settings.fontSize = 20.0f;
  Build("a<size=50>a</size>a");
  ASSERT_EQ(layout.Glyphs().size(), 3u);
  const auto height = [](const engine::GlyphQuad& quad) { return quad.max.y - quad.min.y; };
  const auto& glyphs = layout.Glyphs();
  // A size tag gives an absolute size, not a factor: 50 against the label's 20 makes the glyph 50
  // / 20 = 2.5 times as tall.
  EXPECT_NEAR(height(glyphs[1]), 2.5f * height(glyphs[0]), kTolerance);
  EXPECT_NEAR(height(glyphs[2]), height(glyphs[0]), kTolerance);
  EXPECT_FLOAT_EQ(glyphs[1].fontSize, 50.0f);
  // All three share the baseline, and the big glyph sets the line's height.
  EXPECT_NEAR(Baseline(glyphs[0]), Baseline(glyphs[1]), kTolerance);
  EXPECT_NEAR(Baseline(glyphs[2]), Baseline(glyphs[1]), kTolerance);
  EXPECT_NEAR(BoundsHeight(), (font->Ascent() - font->Descent()) * 50.0f, kTolerance);
  const float advance = font->GlyphFor(U'a').advance;
  // The three advances add up at their own sizes, 20 + 50 + 20 = 90 times the advance of 'a'.
  EXPECT_NEAR(BoundsWidth(), advance * (20.0f + 50.0f + 20.0f), kTolerance);
}

TEST_F(TextLayoutTest, SpriteSitsBeforeTheDigitsAtLineHeight) {
  Build("<sprite=0>100");
  ASSERT_EQ(layout.Sprites().size(), 1u);
  ASSERT_EQ(layout.Glyphs().size(), 3u);
  const engine::SpriteQuad& sprite = layout.Sprites()[0];
  const engine::GlyphQuad& firstDigit = layout.Glyphs()[0];
  EXPECT_EQ(sprite.sprite, 0);
  // A sprite is as tall as the line's box from descent to ascent, not as tall as the digits beside
  // it.
  const float lineBox = (font->Ascent() - font->Descent()) * settings.fontSize;
  EXPECT_NEAR(sprite.max.y - sprite.min.y, lineBox, kTolerance);
  EXPECT_NEAR(sprite.max.x - sprite.min.x, lineBox, kTolerance);  // square without an aspect
  // No alignment is set here, so this also shows that the default starts a line at the left edge.
  EXPECT_NEAR(sprite.min.x, -settings.rectSize.x / 2, kTolerance);
  // The digits follow after a small gap, never overlapping the sprite.
  EXPECT_GT(PenX(firstDigit), sprite.max.x);
  // The gap must stay under a quarter of the font size, which is 10 units at size 40.
  EXPECT_LT(PenX(firstDigit), sprite.max.x + 0.25f * settings.fontSize);
  // Descent is negative, so the sprite's lower edge lies below the digits' baseline, at the bottom
  // of the line's box.
  EXPECT_NEAR(sprite.min.y, Baseline(firstDigit) + font->Descent() * settings.fontSize, kTolerance);
  EXPECT_NEAR(sprite.max.y, layout.BoundsMax().y, kTolerance);

  // The list is indexed by sprite number and holds width over height, so sprite 0 becomes twice as
  // wide as the line's box is tall.
  const float aspects[] = {2.0f};
  settings.spriteAspects = aspects;
  Build("<sprite=0>100");
  EXPECT_NEAR(layout.Sprites()[0].max.x - layout.Sprites()[0].min.x, 2.0f * lineBox, kTolerance);
}

TEST_F(TextLayoutTest, DigitsTakeTheSameWidth) {
  Build("111");
  const float ones = BoundsWidth();
  Build("808");
  EXPECT_NEAR(BoundsWidth(), ones, kTolerance);
}

TEST_F(TextLayoutTest, KerningTightensPairs) {
  Build("AV");
  const float pair = BoundsWidth();
  const float apart = (font->GlyphFor(U'A').advance + font->GlyphFor(U'V').advance) * settings.fontSize;
  // Kerning is in units of the font size like the advances, and is negative for this pair, so
  // adding it narrows the text.
  EXPECT_NEAR(pair, apart + font->Kerning(U'A', U'V') * settings.fontSize, kTolerance);
  EXPECT_LT(pair, apart);
}

TEST_F(TextLayoutTest, WordWrapBreaksAtSpacesAndInsideOverlongWords) {
  const auto widthOf = [&](const char* text) {
    Build(text);
    return BoundsWidth();
  };
  // Digits share one advance, so "1234" is exactly four of them.
  const float slack = 0.5f;
  const struct {
    const char* text;
    float width;
    int lines;
    std::size_t glyphs;
  } cases[] = {
      {"one two three", widthOf("one two") + slack, 2, 11},       {"one two three", widthOf("three") + slack, 3, 11},
      {"one two three", widthOf("one two three") + slack, 1, 11}, {"123456789012", widthOf("1234") + slack, 3, 12},
      {"go  123456789012", widthOf("1234") + slack, 4, 14},
  };
  settings.wordWrap = true;
  for (const auto& c : cases) {
    settings.rectSize.x = c.width;
    Build(c.text);
    EXPECT_EQ(layout.LineCount(), c.lines) << c.text << " in " << c.width;
    EXPECT_EQ(layout.Glyphs().size(), c.glyphs) << c.text;
    EXPECT_LE(BoundsWidth(), c.width + kTolerance) << c.text;
    // Reading order survives the wrap.
    std::u32string drawn;
    for (const auto& quad : layout.Glyphs()) drawn += quad.codepoint;
    std::u32string expected;
    for (const char* p = c.text; *p != '\0'; ++p) {
      if (*p != ' ') expected += char32_t(*p);
    }
    EXPECT_EQ(drawn, expected);
  }
}

TEST_F(TextLayoutTest, WithoutWrapLongTextOverflows) {
  settings.rectSize.x = 100.0f;
  Build("one two three");
  EXPECT_EQ(layout.LineCount(), 1);
  // The rectangle is a guide for placement, not a clip: unwrapped text keeps its full width.
  EXPECT_GT(BoundsWidth(), settings.rectSize.x);
}

// Best fit treats fontSize as the upper limit and minFontSize as the lower one. The three texts
// are too large at 40 in different ways: too wide, too tall once wrapped, and too tall because of
// line breaks.
TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
  settings.bestFit = true;
  settings.minFontSize = 10.0f;
  settings.rectSize = {300.0f, 60.0f};
  const struct {
    const char* text;
    bool wrap;
  } cases[] = {{"Level Complete!", false}, {"Tap the cubes to flood the board", true}, {"a\nb\nc", false}};
  for (const auto& c : cases) {
    settings.wordWrap = c.wrap;
    Build(c.text);
    EXPECT_LT(layout.FontSize(), settings.fontSize) << c.text;
    EXPECT_GE(layout.FontSize(), settings.minFontSize) << c.text;
    EXPECT_LE(BoundsWidth(), settings.rectSize.x + kTolerance) << c.text;
    EXPECT_LE(BoundsHeight(), settings.rectSize.y + kTolerance) << c.text;
    // Near the largest size that fits: a few percent more overflows.
    const float fitted = layout.FontSize();
    // Laying the text out again with best fit off and the size 3% larger must overflow in at least
    // one direction. That rules out a fit that is merely small enough: a result of 20 passes only
    // if 20.6 no longer fits.
    TextLayoutSettings bigger = settings;
    bigger.bestFit = false;
    bigger.fontSize = fitted * 1.03f;
    TextLayout check;
    check.Build(*font, c.text, bigger);
    const bool overflows = check.BoundsMax().x - check.BoundsMin().x > settings.rectSize.x ||
                           check.BoundsMax().y - check.BoundsMin().y > settings.rectSize.y;
    EXPECT_TRUE(overflows) << c.text << " fitted at " << fitted;
  }

  Build("12");
  // Text that already fits keeps its full size and is not enlarged to fill the rectangle.
  EXPECT_FLOAT_EQ(layout.FontSize(), settings.fontSize);

  settings.wordWrap = false;
  Build("far too long to ever fit this label at any size, far too long to ever fit this label at any size");
  // When even the smallest size overflows, shrinking stops at the minimum and the text is left too
  // wide.
  EXPECT_FLOAT_EQ(layout.FontSize(), settings.minFontSize);
}

TEST_F(TextLayoutTest, BestFitScalesSizeTagsAlike) {
  settings.bestFit = true;
  settings.rectSize = {200.0f, 200.0f};
  Build("a<size=80>a</size>aaaaaa");
  ASSERT_EQ(layout.Glyphs().size(), 8u);
  // The factor best fit applied to the label's size must also apply to tagged sizes: if 40 became
  // 20, the tag's 80 would become 40.
  const float scale = layout.FontSize() / settings.fontSize;
  EXPECT_LT(scale, 1.0f);
  EXPECT_NEAR(layout.Glyphs()[1].fontSize, 80.0f * scale, kTolerance);
}

TEST_F(TextLayoutTest, UnknownCharactersShowAsQuestionMarks) {
  Build("a漢b");
  ASSERT_EQ(layout.Glyphs().size(), 3u);
  EXPECT_EQ(layout.Glyphs()[1].uvTopLeft, font->GlyphFor(U'?').uvTopLeft);
  // The quad shows the question mark's image but keeps the original code point, so reading the
  // text back from the quads still gives what was written.
  EXPECT_EQ(layout.Glyphs()[1].codepoint, U'漢');
}

TEST_F(TextLayoutTest, EmptyTextHasNoQuadsAndAnEmptyBoxAtTheAnchor) {
  settings.horizontal = HorizontalAlignment::Right;
  settings.vertical = VerticalAlignment::Bottom;
  Build("");
  EXPECT_TRUE(layout.Glyphs().empty());
  EXPECT_EQ(layout.LineCount(), 0);
  EXPECT_EQ(layout.BoundsMin(), layout.BoundsMax());
  // With no text the bounds collapse to a point where the alignment would have placed it, here the
  // bottom right corner at (300, -150).
  EXPECT_NEAR(layout.BoundsMin().x, settings.rectSize.x / 2, kTolerance);
  EXPECT_NEAR(layout.BoundsMin().y, -settings.rectSize.y / 2, kTolerance);
}

TEST_F(TextLayoutTest, ColorTagsReachTheQuads) {
  Build("a<color=#FF0000>b<sprite=1></color>c");
  ASSERT_EQ(layout.Glyphs().size(), 3u);
  EXPECT_FALSE(layout.Glyphs()[0].hasColor);
  EXPECT_TRUE(layout.Glyphs()[1].hasColor);
  EXPECT_EQ(layout.Glyphs()[1].color, glm::vec4(1, 0, 0, 1));
  ASSERT_EQ(layout.Sprites().size(), 1u);
  // Sprites take the open colour tag just as letters do, and the letter after the closing tag goes
  // back to having no colour of its own.
  EXPECT_TRUE(layout.Sprites()[0].hasColor);
  EXPECT_FALSE(layout.Glyphs()[2].hasColor);
}

}  // namespace
