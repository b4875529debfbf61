/*
 * Steps real levels frame by frame and checks that the slow-motion loop and the global time scale
 * move together and come to rest together. A drop starts the spread, the scale dips and eases
 * back, and the resolution must leave it at exactly 1 with the loop stopped. The same end state is
 * checked after a stop with no loop running and after a retry in mid-spread.
 */
#include "game/audio/AudioContinously.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/core/UpperPanel.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

struct AudioContinouslyTest : RoundTripFixture {
  // Looked up afresh at each call, so no reference outlives a reboot or a retry.
  engine::AudioSource& Loop() { return *game::AudioContinously::instance->GetComponent<engine::AudioSource>(); }
};

// A one-ring board takes its last tile in the very frame the slow motion
// starts; on a two-ring board the last capture comes half a second of game
// time in, while the speed is still easing back up.
TEST_F(AudioContinouslyTest, SlowMotionEndsAtExactlyFullSpeedWhenTheResolutionBegins) {
  struct Case {
    const char* level;
    bool endsMidEase;
  };
  for (const Case c : {Case{"moves 1\nvalues 2 2 2\ngrid\n. . . . R1\n", true},
                       Case{"moves 1\nvalues 2 2 2\ngrid\n. . . R1\n", false}}) {
    SCOPED_TRACE(c.level);
    harness.reset();
    BootTemplates({c.level}, {});
    Drop(0, 0, 0);
    float slowest = 1.0f, lastBeforeResolution = 1.0f;
    int slowFrames = 0;
    // The limit reads the unscaled clock, so slowed game time cannot stretch it.
    while (Grid().Times().resolved < 0 && engine::Time::UnscaledNow() < 20.0) {
      harness->Step();
      // The resolving frame is skipped too, so lastBeforeResolution keeps the scale of the frame
      // before it. A one-ring board may leave slowFrames at 0, which is why only the mid-ease case
      // asserts on it.
      if (!Grid().SpreadStarted() || Grid().Times().resolved >= 0) continue;
      const float scale = engine::Time::TimeScale();
      EXPECT_FLOAT_EQ(Loop().Pitch(), scale) << "the loop's pitch follows the game's speed";
      EXPECT_TRUE(Loop().IsPlaying());
      slowest = std::min(slowest, scale);
      lastBeforeResolution = scale;
      ++slowFrames;
    }
    ASSERT_GE(Grid().Times().resolved, 0.0) << "never resolved";
    ASSERT_EQ(PlayCount("SlowMotionLoop"), 1);
    EXPECT_TRUE(Plays("SlowMotionLoop")[0].loop);
    EXPECT_FALSE(Plays("SlowMotionLoop")[0].oneShot);
    if (c.endsMidEase) {
      ASSERT_GT(slowFrames, 0);
      EXPECT_NEAR(slowest, 0.4f, 0.05f);
      ASSERT_LT(lastBeforeResolution, 1.0f) << "the board resolved after the ease had ended; the case is not exercised";
    }
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Loop().IsPlaying());
    // An ease that outlived the resolution would show up here as a changed scale.
    for (int i = 0; i < 120; ++i) {
      harness->Step();
      ASSERT_EQ(engine::Time::TimeScale(), 1.0f) << "the speed changed again " << i << " frames after the resolution";
    }
  }
}

TEST_F(AudioContinouslyTest, StopWithoutPlaySetsFullSpeed) {
  BootTemplates({"moves 1\nvalues 2 2 2\ngrid\n. . . R1\n"}, {});
  // Slowed by hand with no loop started, so the 1 read below can't simply be the starting value.
  engine::Time::SetTimeScale(0.3f);
  game::AudioContinously::instance->StopWithLoop();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Loop().IsPlaying());
}

// The retry button works at any time, also while the game runs slowed.
TEST_F(AudioContinouslyTest, RetryDuringTheSlowMotionStartsTheLevelAtFullSpeed) {
  BootTemplates({"moves 1\nvalues 2 2 2\ngrid\n. . . . . . R1\n"}, {});
  Drop(0, 0, 0);
  ASSERT_TRUE(harness->StepUntil([&] { return Grid().SpreadStarted(); }, 2.0f));
  harness->Step(3);
  ASSERT_LT(engine::Time::TimeScale(), 1.0f);
  ASSERT_LT(Grid().Times().resolved, 0.0);
  game::UpperPanel::instance->RetryButtonHandleEvent();
  harness->Step(2);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // A second look, in case an ease from the abandoned level still writes the scale after the
  // reload.
  harness->StepSeconds(1.0f);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Loop().IsPlaying());
}

}  // namespace
