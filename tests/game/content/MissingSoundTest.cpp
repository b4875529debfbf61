// A sound file missing from the game's assets: the game logs its path once,
// plays silence in its place and goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "tests/game/GameFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevel =
    "name Quiet Drop\n"
    "moves 1\n"
    "values 5 2 3\n"
    "grid\n"
    ".  .  .\n"
    ".  .  .\n"
    "R1 .  .\n";
constexpr const char* kDropSound = "Sounds/BlockOpen";

// The game's assets copied to a folder of its own, less the files named.
class MissingSound : public GameFixture {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "cubeflood-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    assets_ = pattern;
    fs::copy(CUBEFLOOD_DEFAULT_ASSET_DIR, assets_, fs::copy_options::recursive);
  }
  void TearDown() override {
    harness.reset();
    game::AudioManager::audioClips.clear();
    std::error_code ec;
    fs::remove_all(assets_, ec);
    engine::Log::SetQuiet(false);
  }

  // Boots the level with `missing` (a resource path) gone from the assets and
  // drops the first tray cube on an empty tile; the drop plays kDropSound.
  void BootAndDrop(const std::string& missing) {
    if (!missing.empty()) fs::remove(assets_ / (missing + ".wav"));
    // The sound table outlives runtimes; this run must load it from its own assets.
    game::AudioManager::audioClips.clear();
    engine::HeadlessHarness::Options options;
    options.assetDir = assets_.string();
    options.preferences = {{"soundLevel", 1}};
    engine::Log::ClearHistory();
    Boot(kLevel, options);
    Drop(0, 1, 1);
    harness->StepSeconds(0.5f);
  }

  size_t LogLinesNaming(const std::string& fragment) const {
    const auto& lines = engine::Log::History();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != l.npos; }));
  }
  size_t PlaysOf(const std::string& clip) {
    const auto& plays = harness->Audio().Plays();
    return static_cast<size_t>(
        std::count_if(plays.begin(), plays.end(), [&](const engine::PlayRecord& p) { return p.clipName == clip; }));
  }

  fs::path assets_;
};

TEST_F(MissingSound, EveryClipPresentTheDropIsHeard) {
  BootAndDrop("");
  EXPECT_EQ(Tile(1, 1).Type(), game::BlockType::Player);
  EXPECT_EQ(PlaysOf(kDropSound), 1u);
  EXPECT_EQ(LogLinesNaming("BlockOpen"), 0u);
}

TEST_F(MissingSound, MissingClipLogsItsPathOnceAndTheDropIsSilent) {
  BootAndDrop(kDropSound);
  const std::string path = (assets_ / kDropSound).string() + ".wav";
  EXPECT_EQ(LogLinesNaming(path), 1u) << "one line naming " << path;
  EXPECT_EQ(LogLinesNaming("BlockOpen"), 1u);
  // The game goes on: the cube is placed, silently, and later loads of the
  // clip reuse the silent one without a second line.
  EXPECT_EQ(Tile(1, 1).Type(), game::BlockType::Player);
  EXPECT_EQ(PlaysOf(kDropSound), 0u);
  const engine::AudioClipPtr again = harness->GetRuntime().Res().LoadClip(kDropSound);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsEmpty());
  EXPECT_EQ(LogLinesNaming(path), 1u);
}

}  // namespace
