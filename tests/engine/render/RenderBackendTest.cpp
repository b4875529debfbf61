#include "engine/render/RenderBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Etc1Image.h"
#include "engine/render/MipChain.h"
#include "engine/render/PixelImage.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

namespace {

constexpr int kWidth = 256, kHeight = 128;

// A texture file loaded while the backend leaves out its largest levels.
class TextureLevelsLeftOut : public services_test::QuietLog {
 protected:
  void SetUp() override {
    engine::PixelImage png(kWidth, kHeight, 4);
    for (size_t i = 0; i < png.Pixels().size(); ++i) png.Pixels()[i] = static_cast<uint8_t>(i * 7 + i / 1024);
    ASSERT_TRUE(png.SavePng(dir_.File("t.png")));
    flipped_ = png;
    flipped_.FlipRows();
    std::vector<std::vector<uint8_t>> levels = {flipped_.Pixels()};
    for (auto& m : engine::MipChain::Build(flipped_.Pixels(), kWidth, kHeight, 4)) levels.push_back(std::move(m));
    etc1_ = engine::Etc1Image::Encode(kWidth, kHeight, levels);
    ASSERT_TRUE(etc1_.Save(dir_.File("t.etc1")));
  }

  services_test::TempDir dir_;
  engine::PixelImage flipped_;  // the PNG as it reaches the device, bottom row first
  engine::Etc1Image etc1_;
};

TEST_F(TextureLevelsLeftOut, TheFileStartsAtTheFirstLevelKeptAndKeepsATopOfSixtyFourTexels) {
  // 256 x 128: leaving out a level keeps 128 x 64; a second would go below 64.
  const struct {
    const char* file;
    bool samplesEtc1;
    int asked;
    bool mipmaps;
    int leftOut;
    size_t levelsHanded;  // a whole PNG leaves its mipmaps to the device
  } cases[] = {
      {"t.png", false, 0, true, 0, 1},  {"t.png", false, 1, true, 1, 8}, {"t.png", false, 2, true, 1, 8},
      {"t.png", false, 1, false, 0, 1}, {"t.etc1", true, 1, true, 1, 8}, {"t.etc1", false, 1, true, 1, 8},
      {"t.etc1", false, 3, true, 1, 8}, {"t.etc1", true, 0, true, 0, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.samplesEtc1 ? " as blocks" : " decoded") + ", " + std::to_string(c.asked) +
                 " asked" + (c.mipmaps ? "" : ", no mipmaps"));
    render_test::RecordingBackend backend(c.samplesEtc1);
    backend.SetLevelsLeftOut(c.asked);
    engine::TextureOptions options;
    options.mipmaps = c.mipmaps;
    const engine::TextureHandle texture = backend.LoadTexture(dir_.File(c.file), options);
    ASSERT_TRUE(texture);
    ASSERT_EQ(backend.uploads.size(), 1u);
    EXPECT_EQ(backend.LevelsLeftOut(texture), c.leftOut);
    EXPECT_EQ(backend.TextureSize(texture), glm::ivec2(kWidth >> c.leftOut, kHeight >> c.leftOut));
    const render_test::RecordingBackend::Upload& up = backend.uploads[0];
    const size_t level = static_cast<size_t>(c.leftOut);
    if (std::string(c.file) == "t.png") {
      const std::vector<uint8_t> want =
          level == 0 ? flipped_.Pixels() : engine::MipChain::Build(flipped_.Pixels(), kWidth, kHeight, 4)[level - 1];
      EXPECT_EQ(up.first, want);
    } else {
      EXPECT_EQ(up.first, c.samplesEtc1 ? etc1_.Levels()[level] : etc1_.DecodeLevel(level));
    }
    EXPECT_EQ(up.levelBytes.size(), c.levelsHanded);  // 256 x 128 has 9 levels down to 1 x 1
  }
}

}  // namespace
