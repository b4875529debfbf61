// A sound file missing from the game's assets: the game logs its path once,
// plays silence in its place and goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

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

// The game's assets copied to folders of their own, less the files named.
class MissingSound : public GameFixture {
 protected:
  void TearDown() override {
    harness.reset();
    std::error_code ec;
    for (const fs::path& folder : folders_) fs::remove_all(folder, ec);
    engine::Log::SetQuiet(false);
  }

  // A fresh copy of the assets without `missing` (a resource path; empty: all there).
  fs::path AssetsWithout(const std::string& missing) {
    std::string pattern = (fs::temp_directory_path() / "cubeflood-assets-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
    folders_.emplace_back(pattern);
    fs::copy(CUBEFLOOD_DEFAULT_ASSET_DIR, folders_.back(), fs::copy_options::recursive);
    if (!missing.empty()) fs::remove(folders_.back() / (missing + ".ogg"));
    return folders_.back();
  }

  // Boots the level on a new run with `missing` gone from its assets and
  // drops the first tray cube on an empty tile; the drop plays kDropSound.
  void BootAndDrop(const std::string& missing) {
    harness.reset();
    assets_ = AssetsWithout(missing);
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

  fs::path assets_;  // the last run's
  std::vector<fs::path> folders_;
};

TEST_F(MissingSound, EveryClipPresentTheDropIsHeard) {
  BootAndDrop("");
  EXPECT_EQ(Tile(1, 1).Type(), game::BlockType::Player);
  EXPECT_EQ(PlaysOf(kDropSound), 1u);
  EXPECT_EQ(LogLinesNaming("BlockOpen"), 0u);
}

TEST_F(MissingSound, MissingClipLogsItsPathOnceAndTheDropIsSilent) {
  BootAndDrop(kDropSound);
  const std::string path = (assets_ / kDropSound).string() + ".ogg";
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

// Each run loads the sounds of its own asset folder: a clip one run had is
// not heard in the next run whose folder lacks it, nor the other way round.
TEST_F(MissingSound, RunsInARowEachLoadTheirOwnSounds) {
  for (bool firstHasIt : {true, false}) {
    SCOPED_TRACE(firstHasIt ? "present, then missing" : "missing, then present");
    BootAndDrop(firstHasIt ? "" : kDropSound);
    EXPECT_EQ(PlaysOf(kDropSound), firstHasIt ? 1u : 0u);
    BootAndDrop(firstHasIt ? kDropSound : "");
    EXPECT_EQ(PlaysOf(kDropSound), firstHasIt ? 0u : 1u);
    const std::string path = (assets_ / kDropSound).string() + ".ogg";
    EXPECT_EQ(LogLinesNaming(path), firstHasIt ? 1u : 0u) << "the second run looked in its own folder";
    ASSERT_EQ(game::AudioManager::AudioClips().count(game::AudioClipName::BlockOpen), 1u);
    EXPECT_EQ(game::AudioManager::AudioClips()[game::AudioClipName::BlockOpen]->IsEmpty(), firstHasIt);
  }
}

}  // namespace
