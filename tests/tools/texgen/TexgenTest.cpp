// Reads back the textures the build painted into the asset folder and checks
// what the renderer and the UI rely on: sizes, the fixed cube palette and its
// atlas orientation, bleed-free margins, straight alpha, and an atlas index
// whose rectangles, borders and pivots make sense.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Etc1Image.h"
#include "engine/render/MipChain.h"

namespace {

const std::string kTextures = std::string(CUBEFLOOD_BINARY_DIR) + "/assets/Textures/";
// The opaque textures as painted, before the build compresses them for shipping.
const std::string kPainted = std::string(CUBEFLOOD_BINARY_DIR) + "/tools/texgen/painted/";
const std::string kTexgen = std::string(CUBEFLOOD_BINARY_DIR) + "/bin/texgen";

constexpr std::array<std::array<int, 3>, 8> kPalette = {{{51, 170, 255},
                                                         {248, 35, 57},
                                                         {255, 30, 162},
                                                         {253, 149, 40},
                                                         {73, 33, 131},
                                                         {84, 226, 133},
                                                         {255, 236, 57},
                                                         {0, 154, 115}}};
constexpr int kAtlasSize = 1024;
// 1024 / 128 gives 8 cells a side: columns are colours, rows are skins.
constexpr int kCell = 128;
constexpr int kCellMargin = 4;
constexpr int kSpritePadding = 2;
// In 8-bit steps per channel.
constexpr int kDitherTolerance = 3;

// Four bytes per pixel, with row 0 at the top of the image.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Does no bounds check. At width 256, pixel (3, 2) starts at byte (2 * 256 + 3) * 4 = 2060.
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A file that cannot be read records a failure but does not end the test, and the returned image
// has no pixels. Callers therefore need to assert a size before they use At.
Png Load(const std::string& name, const std::string& folder = kTextures) {
  Png png;
  int channels = 0;
  // stb_image keeps this setting between calls, so it is set on each load to have row 0 at the
  // top.
  stbi_set_flip_vertically_on_load(0);
  // Asking for 4 channels yields RGBA even from a file without alpha, which then reads as 255.
  std::uint8_t* data = stbi_load((folder + name).c_str(), &png.width, &png.height, &channels, 4);
  if (data == nullptr) {
    ADD_FAILURE() << "cannot load " << folder + name;
    return png;
  }
  // Copied out first, because the buffer belongs to stb_image and is freed on the next line.
  png.rgba.assign(data, data + static_cast<size_t>(png.width) * png.height * 4);
  stbi_image_free(data);
  return png;
}

// The largest difference in any one channel, not the sum. Passing 3 leaves alpha out. The bytes
// are promoted to int before the subtraction, so 10 - 20 gives -10 and not a wrapped value.
int ChannelGap(const std::uint8_t* a, const std::uint8_t* b, int channels = 4) {
  int gap = 0;
  for (int c = 0; c < channels; ++c) gap = std::max(gap, std::abs(a[c] - b[c]));
  return gap;
}

// Uses squared RGB distance and ignores alpha. The largest possible distance is 3 * 255 * 255 =
// 195075, so the start value loses to the first colour tried. On a tie the lower index stays.
int NearestPaletteColour(const std::uint8_t* px) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 8; ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += (px[c] - kPalette[i][c]) * (px[c] - kPalette[i][c]);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Top image row of atlas skin row r (row 0 sits at the bottom of the image).
int SkinTop(int skin) { return kAtlasSize - (skin + 1) * kCell; }

// Variance of R + G + B over the middle 64 by 64 pixels of a cell, computed as the mean of the
// squares minus the square of the mean. A flat colour gives 0 and a pattern raises it. The cell's
// outer 32 pixels are left out, so edge shading does not count.
double CentreVariance(const Png& png, int x0, int y0) {
  double sum = 0.0;
  double sumSq = 0.0;
  int n = 0;
  for (int y = y0 + 32; y < y0 + 96; ++y) {
    for (int x = x0 + 32; x < x0 + 96; ++x) {
      const double v = png.At(x, y)[0] + png.At(x, y)[1] + png.At(x, y)[2];
      sum += v;
      sumSq += v * v;
      ++n;
    }
  }
  const double mean = sum / n;
  return sumSq / n - mean * mean;
}

TEST(CubeAtlas, PlainBottomRowShowsTheExactPalette) {
  const Png atlas = Load("CubeAtlas.png", kPainted);
  ASSERT_EQ(atlas.width, kAtlasSize);
  ASSERT_EQ(atlas.height, kAtlasSize);
  for (int column = 0; column < 8; ++column) {
    // Row 0 starts at image row 896, so the sample for column 0 is pixel (64, 960).
    const std::uint8_t* centre = atlas.At(column * kCell + kCell / 2, SkinTop(0) + kCell / 2);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(centre[c], kPalette[column][c], kDitherTolerance) << "column " << column << " channel " << c;
    }
    EXPECT_EQ(centre[3], 255);
  }
}

TEST(CubeAtlas, BottomRowIsTheCalmestSkin) {
  // Catches an atlas painted upside down: opponents would wear a shop skin.
  const Png atlas = Load("CubeAtlas.png", kPainted);
  ASSERT_EQ(atlas.height, kAtlasSize);
  for (int column = 0; column < 8; ++column) {
    const double plain = CentreVariance(atlas, column * kCell, SkinTop(0));
    for (int skin = 1; skin < 8; ++skin) {
      // The added 4 keeps the test strict when the plain cell is perfectly flat: with a variance
      // of 0 a skin still needs more than 4, and with 2 it needs more than 12.
      EXPECT_GT(CentreVariance(atlas, column * kCell, SkinTop(skin)), plain * 4.0 + 4.0)
          << "column " << column << " skin " << skin;
    }
  }
}

TEST(CubeAtlas, EverySkinStaysNearestToItsColumnColour) {
  const Png atlas = Load("CubeAtlas.png", kPainted);
  ASSERT_EQ(atlas.width, kAtlasSize);
  for (int skin = 0; skin < 8; ++skin) {
    for (int column = 0; column < 8; ++column) {
      std::array<int, 8> votes{};
      for (int y = SkinTop(skin) + 8; y < SkinTop(skin) + kCell - 8; y += 3)
        for (int x = column * kCell + 8; x < (column + 1) * kCell - 8; x += 3)
          ++votes[NearestPaletteColour(atlas.At(x, y))];
      const int winner = static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
      EXPECT_EQ(winner, column) << "skin " << skin;
    }
  }
}

TEST(CubeAtlas, CellMarginsRepeatTheFaceEdge) {
  const Png atlas = Load("CubeAtlas.png", kPainted);
  ASSERT_EQ(atlas.width, kAtlasSize);
  for (int cy = 0; cy < 8; ++cy) {
    for (int cx = 0; cx < 8; ++cx) {
      const int x0 = cx * kCell;
      const int y0 = cy * kCell;
      for (int i = kCellMargin; i < kCell - kCellMargin; i += 5) {
        for (int m = 0; m < kCellMargin; ++m) {
          EXPECT_EQ(ChannelGap(atlas.At(x0 + m, y0 + i), atlas.At(x0 + kCellMargin, y0 + i)), 0);
          EXPECT_EQ(ChannelGap(atlas.At(x0 + kCell - 1 - m, y0 + i), atlas.At(x0 + kCell - 1 - kCellMargin, y0 + i)),
                    0);
          EXPECT_EQ(ChannelGap(atlas.At(x0 + i, y0 + m), atlas.At(x0 + i, y0 + kCellMargin)), 0);
          EXPECT_EQ(ChannelGap(atlas.At(x0 + i, y0 + kCell - 1 - m), atlas.At(x0 + i, y0 + kCell - 1 - kCellMargin)),
                    0);
        }
      }
    }
  }
}

double Chroma(const std::uint8_t* px) {
  return (std::max({px[0], px[1], px[2]}) - std::min({px[0], px[1], px[2]})) / 255.0;
}

// The weights add up to 1, so the result stays within 0 to 255. Only the order of two results is
// used.
double Luma(const std::uint8_t* px) { return 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]; }

TEST(ThemeTiles, AreOpaqueMutedTilesWithADarkerGap) {
  for (int theme = 0; theme < 9; ++theme) {
    SCOPED_TRACE("Theme" + std::to_string(theme));
    const Png tile = Load("Theme" + std::to_string(theme) + ".png", kPainted);
    ASSERT_EQ(tile.width, 256);
    ASSERT_EQ(tile.height, 256);
    double chroma = 0.0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        ASSERT_EQ(tile.At(x, y)[3], 255);
        chroma += Chroma(tile.At(x, y));
      }
    }
    // Well under the least colourful cube (green, 0.47), so cubes stand out.
    EXPECT_LT(chroma / (256.0 * 256.0), 0.3);
    // The gap at each edge is darker than the face just inside it.
    EXPECT_LT(Luma(tile.At(128, 1)), Luma(tile.At(128, 24)));
    EXPECT_LT(Luma(tile.At(1, 128)), Luma(tile.At(24, 128)));
    // 254 and 231 mirror 1 and 24 from the other side, since the last column is 255.
    EXPECT_LT(Luma(tile.At(254, 128)), Luma(tile.At(231, 128)));
    EXPECT_LT(Luma(tile.At(128, 254)), Luma(tile.At(128, 231)));
    // Left and right gaps meet seamlessly between neighbouring tiles.
    for (int y = 0; y < 256; y += 4) EXPECT_LE(ChannelGap(tile.At(0, y), tile.At(255, y), 3), 6) << "row " << y;
  }
}

// What the game samples: every level of the shipped file, in upload order
// (bottom row first), close to the painted image and its box-filtered mips.
TEST(OpaqueTextures, ShipAsEtc1CloseToThePaintedImageAtEveryLevel) {
  std::vector<std::string> names = {"CubeAtlas"};
  for (int theme = 0; theme < 9; ++theme) names.push_back("Theme" + std::to_string(theme));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Png painted = Load(name + ".png", kPainted);
    std::string why;
    const std::optional<engine::Etc1Image> shipped = engine::Etc1Image::Load(kTextures + name + ".etc1", &why);
    ASSERT_TRUE(shipped) << why;
    ASSERT_EQ(shipped->Width(), painted.width);
    ASSERT_EQ(shipped->Height(), painted.height);
    std::vector<std::uint8_t> level(painted.rgba.size());
    const size_t stride = static_cast<size_t>(painted.width) * 4;
    for (int y = 0; y < painted.height; ++y)
      std::copy_n(painted.At(0, painted.height - 1 - y), stride, &level[size_t(y) * stride]);
    std::vector<std::vector<std::uint8_t>> expected = {level};
    for (auto& mip : engine::MipChain::Build(level, painted.width, painted.height, 4))
      expected.push_back(std::move(mip));
    ASSERT_EQ(shipped->Levels().size(), expected.size());
    for (size_t l = 0; l < expected.size(); ++l) {
      const std::vector<std::uint8_t> decoded = shipped->DecodeLevel(l);
      ASSERT_EQ(decoded.size(), expected[l].size()) << "level " << l;
      // Below 32 px a side whole cells share a block; the format cannot hold them.
      if (std::min(painted.width, painted.height) >> l < 32) continue;
      double squared = 0.0;
      for (size_t i = 0; i < decoded.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) squared += std::pow(double(decoded[i + c]) - expected[l][i + c], 2.0);
      const double mse = squared / double(decoded.size() / 4 * 3);
      // 30 dB: compression noise (the first level has 38), not a flipped,
      // shifted or mis-coded level, which falls under 25.
      EXPECT_GT(10.0 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9)), 30.0) << "level " << l;
    }
  }
}

// Image and index are loaded again for each test. A fatal failure in SetUp keeps the test body
// from running on a missing or broken index.
struct AtlasFixture : ::testing::Test {
  void SetUp() override {
    png = Load("UiAtlas.png");
    std::ifstream file(kTextures + "UiAtlas.json");
    ASSERT_TRUE(file) << "missing UiAtlas.json";
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // line turns into an ordinary test failure.
    index = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(index.is_discarded());
  }

  // Throws for an unknown name, which gtest reports as a failure of the running test. The
  // reference points into `index` and lives as long as the fixture.
  const nlohmann::json& SpriteEntry(const std::string& name) const { return index.at("sprites").at(name); }

  Png png;
  nlohmann::json index;
};

TEST_F(AtlasFixture, ListsEverySpriteTheGameDraws) {
  const char* names[] = {"button_green",  "button_grey",   "button_gold",  "button_blue", "button_pink", "button_red",
                         "button_white",  "tab_active",    "tab_passive",  "panel",       "panel_dark",  "bar_top",
                         "pill",          "rounded_white", "circle_white", "coin",        "crown",       "hand",
                         "retry",         "shop",          "settings",     "sound_on",    "sound_off",   "vibration_on",
                         "vibration_off", "lock",          "question",     "check",       "close",       "move_icon",
                         "move_used",     "star",          "arrow_right",  "plus",        "weight_up",   "cube_plus",
                         "color_wheel",   "wheel_pointer", "confetti",     "dot",         "glow"};
  EXPECT_EQ(index.at("width").get<int>(), png.width);
  EXPECT_EQ(index.at("height").get<int>(), png.height);
  for (const char* name : names) EXPECT_TRUE(index.at("sprites").contains(name)) << name;
}

TEST_F(AtlasFixture, RectanglesFitApartWithSaneBorders) {
  struct Box {
    std::string name;
    int x, y, w, h;
  };
  std::vector<Box> boxes;
  for (const auto& [name, s] : index.at("sprites").items()) {
    Box b{name, s.at("x").get<int>(), s.at("y").get<int>(), s.at("w").get<int>(), s.at("h").get<int>()};
    // The padding around a sprite has to lie inside the image too, so a rectangle cannot start at
    // 0 or 1.
    EXPECT_GE(b.x, kSpritePadding) << name;
    EXPECT_GE(b.y, kSpritePadding) << name;
    EXPECT_LE(b.x + b.w + kSpritePadding, png.width) << name;
    EXPECT_LE(b.y + b.h + kSpritePadding, png.height) << name;
    const auto border = s.at("border").get<std::array<int, 4>>();  // left, bottom, right, top
    for (int v : border) EXPECT_GE(v, 0) << name;
    // The borders stay fixed while the middle stretches: 10 px on the left and right need a sprite
    // at least 21 px wide.
    EXPECT_LT(border[0] + border[2], b.w) << name << " leaves no middle column";
    EXPECT_LT(border[1] + border[3], b.h) << name << " leaves no middle row";
    // Compares with earlier sprites only and adds the new one afterwards, so each pair is checked
    // once and no sprite meets itself.
    for (const Box& other : boxes) {
      // Each side brings its own 2 px of padding, so the gap must be at least 4. A sprite from x =
      // 2 with width 10 ends at 12, and its neighbour may start at 16. Being clear on one axis is
      // enough.
      const bool apart = b.x + b.w + 2 * kSpritePadding <= other.x || other.x + other.w + 2 * kSpritePadding <= b.x ||
                         b.y + b.h + 2 * kSpritePadding <= other.y || other.y + other.h + 2 * kSpritePadding <= b.y;
      EXPECT_TRUE(apart) << name << " overlaps " << other.name;
    }
    boxes.push_back(b);
  }
}

// Looks at the inner padding row above and below, and at the outer padding column left and right.
// The reads stay inside the image only if the rectangles keep the distance from its border that
// RectanglesFitApartWithSaneBorders checks.
TEST_F(AtlasFixture, PaddingRepeatsEachSpriteEdge) {
  for (const auto& [name, s] : index.at("sprites").items()) {
    const int x = s.at("x").get<int>(), y = s.at("y").get<int>(), w = s.at("w").get<int>(), h = s.at("h").get<int>();
    for (int i = 0; i < w; i += 3) {
      EXPECT_EQ(ChannelGap(png.At(x + i, y - 1), png.At(x + i, y)), 0) << name;
      EXPECT_EQ(ChannelGap(png.At(x + i, y + h), png.At(x + i, y + h - 1)), 0) << name;
    }
    for (int i = 0; i < h; i += 3) {
      EXPECT_EQ(ChannelGap(png.At(x - 2, y + i), png.At(x, y + i)), 0) << name;
      EXPECT_EQ(ChannelGap(png.At(x + w + 1, y + i), png.At(x + w - 1, y + i)), 0) << name;
    }
  }
}

TEST_F(AtlasFixture, WhiteSpritesKeepStraightWhiteColourToTheEdge) {
  // Premultiplied or unbled pixels would darken the rim of every tinted shape.
  for (const char* name : {"circle_white", "rounded_white", "confetti", "dot", "glow"}) {
    const auto& s = SpriteEntry(name);
    EXPECT_TRUE(s.at("tintable").get<bool>()) << name;
    const int x0 = s.at("x").get<int>(), y0 = s.at("y").get<int>();
    int visible = 0;
    for (int y = y0; y < y0 + s.at("h").get<int>(); ++y) {
      for (int x = x0; x < x0 + s.at("w").get<int>(); ++x) {
        const std::uint8_t* px = png.At(x, y);
        // Counts pixels that show at all, since a fully transparent sprite with white colour would
        // pass the check below. That check covers transparent pixels as well, because filtering
        // blends their colour into the rim.
        visible += px[3] > 0;
        ASSERT_GE(std::min({px[0], px[1], px[2]}), 250) << name << " at " << x - x0 << "," << y - y0;
      }
    }
    EXPECT_GT(visible, 0) << name;
  }
}

TEST_F(AtlasFixture, PivotsPointAtTheFingertipAndTheWheelTip) {
  struct Case {
    const char* name;
    float minX, maxX, minY, maxY;  // expected pivot range, normalised from bottom-left
  };
  // The hand's pivot has to lie in the upper left quarter, the pointer's near the middle of the
  // bottom edge.
  const Case cases[] = {{"hand", 0.0f, 0.5f, 0.5f, 1.0f}, {"wheel_pointer", 0.4f, 0.6f, 0.0f, 0.15f}};
  for (const Case& c : cases) {
    const auto& s = SpriteEntry(c.name);
    ASSERT_TRUE(s.contains("pivot")) << c.name;
    const float px = s.at("pivot")[0].get<float>();
    const float py = s.at("pivot")[1].get<float>();
    EXPECT_GE(px, c.minX) << c.name;
    EXPECT_LE(px, c.maxX) << c.name;
    EXPECT_GE(py, c.minY) << c.name;
    EXPECT_LE(py, c.maxY) << c.name;
    // The pivot lies on the drawn shape's tip, not in empty space.
    const int w = s.at("w").get<int>(), h = s.at("h").get<int>();
    const int cx = s.at("x").get<int>() + static_cast<int>(px * w);
    // The pivot counts from the bottom and image rows from the top, hence 1 - py: with a height of
    // 100, a pivot of 0.25 lands on row 75.
    const int cy = s.at("y").get<int>() + static_cast<int>((1.0f - py) * h);
    int maxAlpha = 0;
    // Searches 9 by 9 pixels, so rounding or a soft edge at the very tip does not fail the test,
    // but one fully opaque pixel must be near.
    for (int y = cy - 4; y <= cy + 4; ++y)
      for (int x = cx - 4; x <= cx + 4; ++x) maxAlpha = std::max<int>(maxAlpha, png.At(x, y)[3]);
    EXPECT_EQ(maxAlpha, 255) << c.name;
  }
}

TEST_F(AtlasFixture, ColourWheelWedgesFollowThePaletteCounterClockwise) {
  const auto& s = SpriteEntry("color_wheel");
  ASSERT_EQ(s.value("wedgeStartDeg", -1.0f), 0.0f);
  ASSERT_EQ(s.value("wedgeDirection", std::string()), "ccw");
  const float cx = s.at("x").get<int>() + s.at("w").get<int>() * 0.5f;
  const float cy = s.at("y").get<int>() + s.at("h").get<int>() * 0.5f;
  const float radius = s.at("w").get<int>() * 0.3f;
  for (int wedge = 0; wedge < 8; ++wedge) {
    const float angle = (wedge * 45.0f + 22.5f) * 3.14159265f / 180.0f;
    // Counter-clockwise on screen: y grows downwards in the image.
    const std::uint8_t* px =
        png.At(static_cast<int>(cx + radius * std::cos(angle)), static_cast<int>(cy - radius * std::sin(angle)));
    EXPECT_EQ(NearestPaletteColour(px), wedge);
  }
}

TEST(GuideLine, DotsTileAlongU) {
  const Png guide = Load("GuideLine.png");
  ASSERT_EQ(guide.width, 64);
  ASSERT_EQ(guide.height, 64);
  int opaque = 0;
  for (int y = 0; y < 64; ++y) {
    // Both ends are clear, so repeats along u leave gaps between dots.
    EXPECT_EQ(guide.At(0, y)[3], 0);
    EXPECT_EQ(guide.At(63, y)[3], 0);
    for (int x = 0; x < 64; ++x) {
      opaque += guide.At(x, y)[3] == 255;
      // Holds for clear pixels too, so blending at a dot's edge brings in no dark colour.
      EXPECT_GE(std::min({guide.At(x, y)[0], guide.At(x, y)[1], guide.At(x, y)[2]}), 250);
    }
  }
  // More than 409 of the 4096 pixels must be fully opaque, so an empty image cannot pass.
  EXPECT_GT(opaque, 64 * 64 / 10);
}

TEST(TexgenTool, FailsClearlyOnBadArguments) {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "texgen_test_file";
  std::ofstream(scratch) << "not a folder";
  struct Case {
    std::string args;
    int exitCode;
  };
  const Case cases[] = {
      {"", 2},                                    // no --out
      {"--out", 2},                               // --out without a folder
      {"--out /tmp --bogus", 2},                  // unknown flag
      {"--out " + scratch.string() + "/sub", 1},  // cannot create the folder
  };
  for (const Case& c : cases) {
    const int status = std::system((kTexgen + " " + c.args + " 2>/dev/null >/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args;
  }
  std::filesystem::remove(scratch);
}

}  // namespace
