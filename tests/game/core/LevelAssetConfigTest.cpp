#include "game/core/LevelAssetConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/services/QuietLog.h"

namespace {

using game::LevelAssetConfig;
using services_test::LogLinesWith;

struct LevelAssetConfigTest : services_test::QuietLog {};

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A bad value is quoted in its warning: short, whatever its shape. The file
// nested 100,000 deep (200 KB, under the size limit) overflowed the stack in
// the quoting.
TEST_F(LevelAssetConfigTest, QuotesABadValueShortlyAndRefusesAFileNestedTooDeep) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {R"({"cubeAtlas": 7})", "LevelAsset.json: 'cubeAtlas' must be a file name, not 7; using Textures/CubeAtlas.etc1"},
      {R"({"themeTexture": [{"a": [1, "\u001b"]}]})",
       R"(LevelAsset.json: 'themeTexture' holds {"a":[1,"\u001b"]}, not a file name; skipped)"},
      {"{\"beveledBoxMats\": [" + Nested(60) + "]}",
       "LevelAsset.json: 'beveledBoxMats' holds a colour that cannot be read: " + std::string(60, '[') + "..."},
      {"{\"beveledBoxMats\": [" + Nested(100'000) + "]}",
       "LevelAsset.json: not a JSON object (nested deeper than 64 levels); using built-in defaults"},
      {Nested(100'000), "LevelAsset.json: not a JSON object (nested deeper than 64 levels); using built-in defaults"},
  };
  for (const Case& c : cases) {
    engine::Log::ClearHistory();
    const LevelAssetConfig config = LevelAssetConfig::Read(c.text, "LevelAsset.json");
    EXPECT_EQ(LogLinesWith(c.logged).size(), 1u) << c.text.substr(0, 80);
    EXPECT_EQ(config.cubeAtlas, "Textures/CubeAtlas.etc1");
    EXPECT_EQ(config.beveledBoxMats.size(), LevelAssetConfig::kCubeColours);
  }
}

}  // namespace
