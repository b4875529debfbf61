// The configuration asset read from a damaged LevelAsset.json: every entry of
// the wrong type is named in the log and replaced by its default.
#include "game/core/LevelAssetCreate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/HeadlessHarness.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

namespace {

class LevelAssetCreateTest : public services_test::QuietLog {};

TEST_F(LevelAssetCreateTest, EntriesOfTheWrongTypeFallBackToTheirDefaults) {
  struct Case {
    const char* json;
    const char* key;  // the entry the log must name
  };
  const Case cases[] = {
      {R"({"cubeAtlas": 7})", "cubeAtlas"},  // aborted with a type error before
      {R"({"levelList": []})", "levelList"},
      {R"({"guideLine": {"path": "x"}})", "guideLine"},
      {R"({"cubeAtlas": ""})", "cubeAtlas"},
      {R"({"themeTexture": "Textures/Theme0.png"})", "themeTexture"},
      {R"({"themeTexture": [3, null]})", "themeTexture"},
      {R"({"beveledBoxMats": [[1, "x", 2]]})", "beveledBoxMats"},
      {R"({"beveledBoxMats": [[1e300, 0, 0]]})", "beveledBoxMats"},  // no float overflow
      {R"({"beveledBoxMats": ["#12345g"]})", "beveledBoxMats"},
      {R"({"cashSendCurve": {"a": 1}})", "cashSendCurve"},
      {R"({"slowMotionCurve": [[0, 0], [1e39, 1]]})", "slowMotionCurve"},
      {R"({"hintPrice": -1})", "hintPrice"},
      {R"({"hintPrice": 2.5})", "hintPrice"},
      {R"({"hintPrice": "50"})", "hintPrice"},
      {R"({"hintPrice": 3000000000})", "hintPrice"},  // past an int
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    services_test::TempDir assets;
    std::filesystem::copy(std::string(CUBEFLOOD_DEFAULT_ASSET_DIR) + "/Levels", assets.File("Levels"));
    std::filesystem::create_directories(assets.File("Scriptables"));
    std::ofstream(assets.File("Scriptables/LevelAsset.json")) << c.json;
    engine::Log::ClearHistory();
    engine::HeadlessHarness::Options options;
    options.assetDir = assets.Path();
    engine::HeadlessHarness harness(options);
    auto asset = game::LevelAssetCreate::Load();
    ASSERT_TRUE(asset);
    EXPECT_FALSE(asset->levelDefinitions.empty());
    EXPECT_TRUE(asset->beveledBoxMat && asset->beveledBoxMat->mainTexture);
    EXPECT_TRUE(engine::Log::Contains(std::string("'") + c.key + "'")) << "the log names the entry";
    EXPECT_TRUE(engine::Log::Contains("LevelAsset.json")) << "and the file";
    EXPECT_EQ(asset->hintPrice, game::LevelAssetConfig::kDefaultHintPrice);
  }
}

TEST_F(LevelAssetCreateTest, HintPriceIsReadAsWritten) {
  for (int price : {0, 75, game::LevelAssetConfig::kMaxHintPrice}) {
    const auto c = game::LevelAssetConfig::Read("{\"hintPrice\": " + std::to_string(price) + "}", "LevelAsset.json");
    EXPECT_EQ(c.hintPrice, price);
  }
}

}  // namespace
