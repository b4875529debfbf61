// The game reads the same play order as the level tool and the tests: every
// file of levels.txt, chapter lines skipped, in order.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "game/content/GameTemplates.h"
#include "game/core/LevelAssetCreate.h"
#include "tools/level_tool/LevelPlayList.h"

namespace {

TEST(ShippedLevelList, TheGameBuildsEveryListedLevelInOrder) {
  engine::Log::SetQuiet(true);
  engine::HeadlessHarness harness{engine::HeadlessHarness::Options{}};
  const auto list =
      game::LevelPlayList::Load(std::filesystem::path(CUBEFLOOD_SOURCE_DIR) / "assets" / "Levels" / "levels.txt");
  ASSERT_TRUE(list);
  game::GameTemplates::Install();
  const auto asset = game::LevelAssetCreate::Load();
  ASSERT_EQ(asset->levelFiles.size(), list->Files().size());
  ASSERT_EQ(asset->levelTemplates.size(), list->Files().size());
  for (std::size_t i = 0; i < list->Files().size(); ++i) EXPECT_EQ(asset->levelFiles[i], "Levels/" + list->Files()[i]);
}

}  // namespace
