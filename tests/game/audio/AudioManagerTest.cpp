/*
 * Plays small levels and reads the harness's record of sounds to check which clip plays, how
 * often, how loud and from which source. The record grows from boot onwards, so counts within a
 * test are running totals. The last test reloads the level and checks that the first audio source
 * goes on serving the clips.
 */
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioContinously.h"
#include "game/audio/GameAudioSource.h"
#include "game/core/UpperPanel.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

using engine::PlayRecord;

constexpr const char* kTwoMoves = "moves 2\nvalues 2 3 3\ngrid\nR1 . . .\n";

struct AudioManagerTest : RoundTripFixture {};

TEST_F(AudioManagerTest, EveryDropClicksAndEveryRefusedDropBuzzes) {
  BootTemplates({kTwoMoves}, {});
  // The pair is compared as a whole, so each drop must raise one count and leave the other alone.
  auto counts = [&] { return std::pair{PlayCount("BlockOpen"), PlayCount("Wrong")}; };
  Drop(0, 0, 0);  // onto the red tile
  EXPECT_EQ(counts(), std::pair(0, 1));
  Drop(0, 1, 0);
  EXPECT_EQ(counts(), std::pair(1, 1));
  Drop(1, 1, 0);  // onto the cube just placed
  EXPECT_EQ(counts(), std::pair(1, 2));
  // The refused cube was not used up: index 1 is dropped again, this time on an empty tile.
  Drop(1, 2, 0);
  EXPECT_EQ(counts(), std::pair(2, 2));
  ASSERT_TRUE(PlayOut());
  EXPECT_EQ(counts(), std::pair(2, 2)) << "the spread plays no sound of its own";
  for (const PlayRecord& p : harness->Audio().Plays())
    if (p.oneShot) {
      EXPECT_FLOAT_EQ(p.volumeScale, 1.0f) << p.clipName;
    }
}

TEST_F(AudioManagerTest, SoundSwitchSetsTheOneShotVolumeAndTheLoopsMute) {
  // A stored value other than 0 or 1 reads as off: silent, the loop's mute left as it was.
  struct Case {
    int sound;
    float volume;
  };
  // 7 is the odd case: its one-shots get volume 0 as with 0, yet the loop is not muted, since only
  // an exact 0 mutes it.
  for (auto [sound, volume] : {Case{1, 1.0f}, Case{0, 0.0f}, Case{7, 0.0f}}) {
    SCOPED_TRACE("sound " + std::to_string(sound));
    harness.reset();
    BootTemplates({"moves 1\nvalues 2 2 2\ngrid\n. . . R1\n"}, WithPrefs({{"soundLevel", sound}}));
    Drop(0, 0, 0);
    ASSERT_TRUE(PlayOut());
    ASSERT_EQ(PlayCount("BlockOpen"), 1);
    EXPECT_FLOAT_EQ(Plays("BlockOpen")[0].volumeScale, volume);
    ASSERT_EQ(PlayCount("SlowMotionLoop"), 1);
    EXPECT_EQ(game::AudioContinously::instance->GetComponent<engine::AudioSource>()->Mute(), sound == 0);
    harness->StepSeconds(1.0f);
    // The sum accepts either result but demands exactly one result sound.
    ASSERT_EQ(PlayCount("LevelComplete") + PlayCount("Failure"), 1);
    for (const PlayRecord& p : harness->Audio().Plays())
      if (p.oneShot) {
        EXPECT_FLOAT_EQ(p.volumeScale, volume) << p.clipName;
      }
  }
}

TEST_F(AudioManagerTest, ReloadKeepsTheFirstHolderAndItsNineClips) {
  BootTemplates({kTwoMoves}, {});
  engine::AudioSource* first = game::AudioManager::audioSource.Get();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(game::AudioManager::AudioClips().size(), 9u);
  for (const auto& [name, clip] : game::AudioManager::AudioClips())
    EXPECT_FALSE(clip->IsEmpty()) << clip->Name() << " did not load";

  game::UpperPanel::instance->RetryButtonHandleEvent();
  harness->Step(2);
  // Comparing the pointer shows that the reload kept the same source. A second holder brought in
  // by the reload would make the count below 2.
  EXPECT_EQ(game::AudioManager::audioSource.Get(), first);
  EXPECT_EQ(game::AudioManager::AudioClips().size(), 9u);
  int holders = 0;
  harness->GetRuntime().GetWorld().ForEachBehaviour<game::GameAudioSource>([&](game::GameAudioSource&) { ++holders; });
  EXPECT_EQ(holders, 1);
  Drop(0, 1, 0);
  EXPECT_EQ(PlayCount("BlockOpen"), 1);
  EXPECT_EQ(Plays("BlockOpen")[0].source, first->Id());
}

}  // namespace
