/*
 * Checks the sizes and averaging of the mip levels built from raw pixels, and whether an image can
 * keep its levels when its rows are flipped.
 */
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

#include "engine/render/PixelImage.h"

namespace {

TEST(MipChain, LevelsHalveDownToOnePixelAndAverageTheirBlocks) {
  struct Case {
    int width, height, channels;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {
      {4, 4, 4, {{2, 2}, {1, 1}}},
      {8, 2, 1, {{4, 1}, {2, 1}, {1, 1}}},
      {3, 5, 1, {{1, 2}, {1, 1}}},
      {1, 1, 4, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> base(size_t(c.width) * c.height * c.channels);
    for (size_t i = 0; i < base.size(); ++i) base[i] = uint8_t(i * 37 % 251);
    const auto levels = engine::MipChain::Build(base, c.width, c.height, c.channels);
    ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
    for (size_t l = 0; l < levels.size(); ++l)
      EXPECT_EQ(levels[l].size(), size_t(c.sizes[l].first) * c.sizes[l].second * c.channels);
  }
  // 2x2 of one channel: the rounded mean.
  EXPECT_EQ(engine::MipChain::Build(std::vector<uint8_t>{10, 20, 30, 41}, 2, 2, 1)[0], std::vector<uint8_t>{25});
  EXPECT_TRUE(engine::MipChain::Build(std::vector<uint8_t>{1, 2, 3}, 2, 2, 1).empty()) << "wrong pixel count";
}

TEST(MipChain, ImagesFlipWithTheirLevelsOnlyWhereTheyStayRight) {
  // 8 rows halve evenly to 4, 2 and 1. 6 rows give 3, which cannot be paired the same way from
  // both ends, so flipped levels would differ from rebuilt ones.
  for (int height : {8, 6}) {
    engine::PixelImage image(8, height, 4);
    for (size_t i = 0; i < image.Pixels().size(); ++i) image.Pixels()[i] = uint8_t(i * 13 % 256);
    image.BuildMips();
    image.FlipRows();
    engine::PixelImage reference = image;  // flipped pixels, levels rebuilt from them
    reference.BuildMips();
    EXPECT_EQ(engine::MipChain::SurvivesRowFlip(height), height == 8);
    if (engine::MipChain::SurvivesRowFlip(height)) {
      EXPECT_EQ(image.Mips(), reference.Mips()) << height;
    } else {
      EXPECT_TRUE(image.Mips().empty()) << height << ": dropped, so the upload makes them";
    }
  }
}

}  // namespace
