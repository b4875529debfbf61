#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;

struct TweenManagerTest : TweenFixture {};

// Expected value, `at` seconds into a tween from 0 to 1 that lasts 1 s.
struct TimingCase {
  Ease ease;
  float at;
  float expected;
};

TEST_F(TweenManagerTest, FollowsItsEaseOverTime) {
  const TimingCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},    {Ease::Linear, 0.5f, 0.5f},   {Ease::Linear, 1.0f, 1.0f},
      {Ease::OutQuad, 0.25f, 0.4375f}, {Ease::OutQuad, 0.5f, 0.75f}, {Ease::OutQuad, 1.0f, 1.0f},
  };
  for (const TimingCase& c : cases) {
    float x = 0.0f;
    Tween t = FloatTo(x, 1.0f, 1.0f);
    if (c.ease != engine::kDefaultEase) t.SetEase(c.ease);
    Step(c.at);
    EXPECT_NEAR(x, c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.at;
    t.Kill();
  }
}

TEST_F(TweenManagerTest, DefaultEaseIsOutQuad) {
  float x = 0.0f;
  FloatTo(x, 4.0f, 2.0f);
  Step(0.5f);
  EXPECT_NEAR(x, 4.0f * 0.4375f, 1e-5f);
}

TEST_F(TweenManagerTest, CompletesExactlyOnceOnTheFrameItEnds) {
  float x = 0.0f;
  int completions = 0;
  Tween t = FloatTo(x, 1.0f, 1.0f).OnComplete([&] { ++completions; });
  // 59 frames end one frame short of 1 s; the 60th must finish the tween even if the summed floats
  // are slightly off.
  for (int frame = 1; frame < 60; ++frame) Step(kFrame);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(t.IsActive());
  Step(kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FALSE(t.IsActive());
  Run(1.0f);
  // Completing a tween that has already ended must not call OnComplete a second time.
  t.Kill(true);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, SameFrameCompletionsRunInCreationOrder) {
  float scratch[4] = {};
  // The last tween reuses the placeholder's lower slot: slot order is not creation order.
  Tween placeholder = FloatTo(scratch[3], 1.0f, 5.0f);
  // All three end within the one 0.5 s step. Sorting by duration would give 1, 2, 0 and by slot 2,
  // 0, 1, so only creation order gives 0, 1, 2.
  const float durations[] = {0.3f, 0.1f, 0.2f};
  Tween last;
  for (int i = 0; i < 3; ++i) {
    // Freeing the slot just before the third tween is created lets that tween take it; the ASSERT
    // below confirms the reuse.
    if (i == 2) placeholder.Kill();
    last = FloatTo(scratch[i], 1.0f, durations[i]).OnComplete([this, i] { journal.push_back(std::to_string(i)); });
  }
  ASSERT_EQ(last.Index(), placeholder.Index());
  Step(0.5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(TweenManagerTest, CompletionsMayCreateAndKillTweens) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  Tween second;
  Tween third;
  // Both tweens reach their end in the same step, but this completion runs first and kills the
  // second, so "b" must never be journalled. The callback also creates a tween while the manager
  // is in the middle of its update.
  FloatTo(a, 1.0f, 0.5f).OnComplete([&] {
    journal.push_back("a");
    second.Kill();
    third = FloatTo(c, 1.0f, 1.0f).SetEase(Ease::Linear);
  });
  second = FloatTo(b, 1.0f, 0.5f).OnComplete([&] { journal.push_back("b"); });
  Step(0.5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(second.IsActive());
  EXPECT_TRUE(third.IsActive());
  EXPECT_FLOAT_EQ(c, 0.0f) << "a tween created during an update waits for the next one";
  Step(0.25f);
  EXPECT_NEAR(c, 0.25f, 1e-5f);
}

TEST_F(TweenManagerTest, KillStopsOrCompletes) {
  struct Case {
    bool complete;
    float expectedValue;
    int expectedUpdates;
    int expectedCompletions;
  };
  // Killed at 0.25 s, the plain case keeps 0.25 of 2, which is 0.5, after one update. The
  // completing case jumps to 2, with one further update and one completion.
  const Case cases[] = {{false, 0.5f, 1, 0}, {true, 2.0f, 2, 1}};
  for (const Case& c : cases) {
    float x = 0.0f;
    float seenAtLastUpdate = -1.0f;
    int updates = 0, completions = 0;
    Tween t = FloatTo(x, 2.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnUpdate([&] {
                    ++updates;
                    // Reading x here shows that the final value is written before OnUpdate is
                    // called, not after.
                    seenAtLastUpdate = x;
                  })
                  .OnComplete([&] { ++completions; });
    Step(0.25f);
    t.Kill(c.complete);
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, c.expectedValue) << "complete=" << c.complete;
    EXPECT_EQ(updates, c.expectedUpdates) << "complete=" << c.complete;
    EXPECT_EQ(completions, c.expectedCompletions) << "complete=" << c.complete;
    if (c.complete) {
      EXPECT_FLOAT_EQ(seenAtLastUpdate, 2.0f);
    }
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenManagerTest, KillCompletingBeforeTheFirstUpdateStartsFromTheCurrentValue) {
  float x = 3.0f;
  int completions = 0;
  Tween t = FloatTo(x, 1.0f, 1.0f).SetDelay(2.0f).SetLoops(2, LoopType::Incremental).OnComplete([&] { ++completions; });
  t.Kill(true);
  EXPECT_FLOAT_EQ(x, -1.0f);  // two increments of -2 from 3
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, KillFromOwnCallbacksIsSafe) {
  float x = 0.0f;
  int completions = 0;
  // Declared before it is assigned so that the callbacks can capture the variable, which holds the
  // real handle by the time they run.
  Tween t;
  // Each callback kills the tween it belongs to, so completion is requested again while it is
  // already under way. It must neither recurse nor count twice.
  t = FloatTo(x, 1.0f, 1.0f).OnUpdate([&] { t.Kill(true); }).OnComplete([&] {
    ++completions;
    t.Kill(true);
  });
  Step(0.1f);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(TweenManagerTest, DeadTargetEndsWithoutCompletingOrWriting) {
  engine::ObjectId cube = Spawn();
  float x = 0.0f;
  int writes = 0, completions = 0;
  float* v = &x;
  // The setter counts its calls, so a write after the target's death shows even if the value would
  // be the same.
  Tween t = tweens.To([v] { return *v; }, [&, v](float value) { *v = value, ++writes; }, 1.0f, 1.0f)
                .SetTarget(cube)
                .OnComplete([&] { ++completions; });
  Step(0.5f);
  ASSERT_EQ(writes, 1);
  Destroy(cube);
  Step(0.1f);
  t.Kill(true);
  Run(1.0f);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, KillCompletingWithADeadTargetDoesNotWrite) {
  engine::ObjectId cube = Spawn();
  float x = 0.0f;
  int completions = 0;
  Tween t = FloatTo(x, 1.0f, 1.0f).SetTarget(cube).OnComplete([&] { ++completions; });
  Destroy(cube);
  // No Step runs between the death and the kill, so Kill has to check the target itself and cannot
  // rely on an update having noticed.
  t.Kill(true);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenManagerTest, KillTweensOfTouchesOnlyThatTarget) {
  engine::ObjectId a = Spawn(), b = Spawn();
  float xa = 0.0f, xb = 0.0f, xa2 = 0.0f;
  FloatTo(xa, 1.0f, 1.0f).SetTarget(a).OnComplete([&] { journal.push_back("a1"); });
  FloatTo(xb, 1.0f, 1.0f).SetTarget(b).OnComplete([&] { journal.push_back("b"); });
  FloatTo(xa2, 1.0f, 1.0f).SetTarget(a).OnComplete([&] { journal.push_back("a2"); });
  Step(0.5f);
  // The returned count covers only a's tweens, and they complete in creation order.
  EXPECT_EQ(tweens.KillTweensOf(a, true), 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_FLOAT_EQ(xa, 1.0f);
  EXPECT_FLOAT_EQ(xa2, 1.0f);
  EXPECT_LT(xb, 1.0f);
  // Killed without completing, b's tween is counted but adds nothing to the journal.
  EXPECT_EQ(tweens.KillTweensOf(b, false), 1);
  Run(1.0f);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TweenManagerTest, LoopsRepeatBounceOrAccumulate) {
  struct Case {
    LoopType type;
    float atOneAndAQuarter;
    float atEnd;
  };
  // At 1.25 s the second cycle is a quarter through: Restart is back at 0.25, Yoyo has come down
  // from 1 to 0.75, and Incremental has added 0.25 to 1.
  const Case cases[] = {
      {LoopType::Restart, 0.25f, 1.0f},
      {LoopType::Yoyo, 0.75f, 0.0f},
      {LoopType::Incremental, 1.25f, 2.0f},
  };
  for (const Case& c : cases) {
    float x = 0.0f;
    int completions = 0;
    FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completions; });
    Step(1.25f);
    EXPECT_NEAR(x, c.atOneAndAQuarter, 1e-5f) << "loop type " << static_cast<int>(c.type);
    // At 1.75 s one loop is done but not both: OnComplete belongs to the whole tween, not to each
    // loop.
    Step(0.5f);
    EXPECT_EQ(completions, 0);
    Step(0.25f);
    EXPECT_EQ(completions, 1) << "loop type " << static_cast<int>(c.type);
    EXPECT_NEAR(x, c.atEnd, 1e-5f) << "loop type " << static_cast<int>(c.type);
  }
}

TEST_F(TweenManagerTest, EndlessLoopsNeverComplete) {
  float x = 0.0f;
  int completions = 0;
  Tween t =
      FloatTo(x, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Run(100.0f);
  Step(0.75f);  // 100.75 s: 201 cycles done, an odd one running backwards
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(x, 0.5f, 1e-2f);
}

TEST_F(TweenManagerTest, DelayHoldsTheStartValueUntilItEnds) {
  float x = 0.0f;
  int updates = 0;
  FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] { ++updates; });
  Step(0.25f);
  EXPECT_EQ(updates, 0);
  x = 6.0f;  // moved by someone else during the delay: the tween starts from here
  // The delay ends in the middle of this step, at 0.5 s, and the remaining 0.25 s must count
  // towards the tween in the same frame.
  Step(0.5f);
  EXPECT_EQ(updates, 1);
  EXPECT_NEAR(x, 7.0f, 1e-5f);  // 0.25 s of 1 s from 6 to 10
}

TEST_F(TweenManagerTest, ScaledTimeFollowsTheTimeScaleAndUnscaledIgnoresIt) {
  constexpr float kTimeScale = 0.5f;
  float scaled = 0.0f, unscaled = 0.0f;
  int scaledDone = 0, unscaledDone = 0;
  FloatTo(scaled, 1.0f, 1.0f).OnComplete([&] { ++scaledDone; });
  FloatTo(unscaled, 1.0f, 1.0f).SetUpdate(true).OnComplete([&] { ++unscaledDone; });
  // After 60 frames the unscaled clock has reached 1 s and the scaled one only 0.5 s, so just one
  // tween is done; the scaled one needs 60 more.
  for (int frame = 0; frame < 60; ++frame) tweens.Update(kFrame * kTimeScale, kFrame);
  EXPECT_EQ(unscaledDone, 1);
  EXPECT_EQ(scaledDone, 0);
  for (int frame = 0; frame < 60; ++frame) tweens.Update(kFrame * kTimeScale, kFrame);
  EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenManagerTest, IntTweenCountsUpInRoundedSteps) {
  int coins = 0;
  std::vector<int> seen;
  int* c = &coins;
  tweens.To([c] { return *c; }, [&, c](int v) { *c = v, seen.push_back(v); }, 10, 1.0f).SetEase(Ease::Linear);
  Run(1.0f, 0.1f);
  // Values such as 2.9999 can come out of the float arithmetic, so cutting off the fraction
  // instead of rounding could repeat or skip a number.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(coins, 10);
}

TEST_F(TweenManagerTest, IntTweenEndsOnItsExactValuePastWhatAFloatHolds) {
  // Past 2^24 a float skips whole numbers: 999,999,999 is 1,000,000,000 as
  // one, and INT_MAX rounds past the int range.
  const struct {
    int from, to;
    Ease ease;
  } cases[] = {{0, 999'999'999, Ease::Linear},
               {16'777'217, 16'777'219, Ease::Linear},
               {2'000'000'000, INT_MAX, Ease::OutBack},
               {INT_MIN, INT_MIN + 3, Ease::InBack},
               {INT_MAX, INT_MAX, Ease::Linear}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.from) + " to " + std::to_string(k.to));
    int value = k.from;
    std::vector<int> seen;
    int* v = &value;
    tweens.To([v] { return *v; }, [&seen, v](int x) { *v = x, seen.push_back(x); }, k.to, 1.0f).SetEase(k.ease);
    Run(1.0f, 0.1f);
    EXPECT_EQ(value, k.to);
    for (int x : seen)
      EXPECT_TRUE(k.ease != Ease::Linear || (x >= std::min(k.from, k.to) && x <= std::max(k.from, k.to))) << x;
  }
}

TEST_F(TweenManagerTest, VectorColourAndAlphaTweens) {
  glm::vec3 p{0.0f};
  glm::vec4 colour{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec3* pp = &p;
  glm::vec4* cp = &colour;
  tweens.To([pp] { return *pp; }, [pp](const glm::vec3& v) { *pp = v; }, glm::vec3(2, 4, -6), 1.0f)
      .SetEase(Ease::Linear);
  // The setter receives the whole colour, so the tween has to read the other channels afresh on
  // each update or it would overwrite the green set below.
  tweens.ToAlpha([cp] { return *cp; }, [cp](const glm::vec4& v) { *cp = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  colour.g = 1.0f;  // someone else recolours it mid-fade; the fade keeps that
  Step(0.25f);
  EXPECT_NEAR(p.x, 1.5f, 1e-5f);
  EXPECT_NEAR(p.y, 3.0f, 1e-5f);
  EXPECT_NEAR(p.z, -4.5f, 1e-5f);
  EXPECT_NEAR(colour.a, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  EXPECT_FLOAT_EQ(colour.g, 1.0f);
}

TEST_F(TweenManagerTest, SnappingWritesWholeNumbers) {
  float x = 0.0f;
  FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetSnapping(true);
  // 0.33 of the way to 10 is 3.3, which snaps to 3.
  Step(0.33f);
  EXPECT_FLOAT_EQ(x, 3.0f);
}

TEST_F(TweenManagerTest, StaleHandlesAreInert) {
  float x = 0.0f, y = 0.0f;
  Tween none;
  EXPECT_FALSE(none.IsActive());
  // Setters on an empty handle must do nothing and still return a handle that can be chained.
  none.SetEase(Ease::InBack).SetLoops(3).Kill(true);

  Tween old = FloatTo(x, 1.0f, 1.0f);
  old.Kill();
  Tween fresh = FloatTo(y, 1.0f, 1.0f).SetEase(Ease::Linear);
  // With equal indices, something besides the index has to tell the old handle from the new tween.
  ASSERT_EQ(old.Index(), fresh.Index()) << "the slot is reused";
  old.Kill(true);
  // If this reached the new tween, the 5 s delay would keep y at 0.
  old.SetDelay(5.0f);
  EXPECT_TRUE(fresh.IsActive());
  Step(0.5f);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
}

TEST_F(TweenManagerTest, ZeroDurationCompletesOnTheFirstUpdate) {
  float x = 0.0f;
  int completions = 0;
  FloatTo(x, 5.0f, 0.0f).OnComplete([&] { ++completions; });
  EXPECT_EQ(completions, 0);
  Step(kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(x, 5.0f);
}

TEST_F(TweenManagerTest, ChainedCompletionsPlayOneAfterAnother) {
  float scale = 1.0f;
  FloatTo(scale, 1.2f, 0.1f).OnComplete([&] {
    journal.push_back("up");
    FloatTo(scale, 1.0f, 0.2f).OnComplete([&] { journal.push_back("down"); });
  });
  Run(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"up"}));
  EXPECT_FLOAT_EQ(scale, 1.2f);
  Run(0.2f);
  EXPECT_EQ(journal, (std::vector<std::string>{"up", "down"}));
  EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST_F(TweenManagerTest, CapacityReserveHoldsAndGrowthIsCounted) {
  tweens.SetCapacity(1000, 200);
  // Sized once and never resized, because the tweens hold addresses of its elements. The extra
  // element at 1000 serves the tweens that fill up the pool.
  std::vector<float> values(1001, 0.0f);
  for (int i = 0; i < 1000; ++i) FloatTo(values[static_cast<size_t>(i)], 1.0f, 1.0f);
  for (int i = 0; i < 200; ++i) tweens.CreateSequence();
  engine::TweenPoolStats s = tweens.Stats();
  EXPECT_EQ(s.tweenGrowths, 0u);
  EXPECT_EQ(s.sequenceGrowths, 0u);
  EXPECT_EQ(s.liveTweens, 1000u);
  EXPECT_EQ(s.liveSequences, 200u);

  Run(1.1f);  // everything ends and is reclaimed, so the next round reuses the slots
  EXPECT_EQ(tweens.Stats().liveTweens, 0u);
  for (int i = 0; i < 1000; ++i) FloatTo(values[static_cast<size_t>(i)], 1.0f, 1.0f);
  EXPECT_EQ(tweens.Stats().tweenGrowths, 0u);

  // The pool may hold more slots than were asked for, so the actual count is read and filled. Only
  // the tween after the last free slot may cause a growth.
  uint32_t slots = tweens.Stats().tweenSlots;
  for (uint32_t i = 1000; i < slots; ++i) FloatTo(values[1000], 1.0f, 1.0f);
  EXPECT_EQ(tweens.Stats().tweenGrowths, 0u);
  FloatTo(values[1000], 1.0f, 1.0f);
  s = tweens.Stats();
  EXPECT_EQ(s.tweenGrowths, 1u);
  EXPECT_GT(s.tweenSlots, slots);
  EXPECT_TRUE(engine::Log::Contains("pool grew"));
}

// A whole-number tween (a coin counter) lands on its end exactly, anywhere in
// int: packed as one float it rounded past 2^24 and wrapped at INT_MAX.
TEST_F(TweenManagerTest, IntTweensEndExactlyOnTheirValueAcrossTheWholeRange) {
  struct Case {
    int from, to;
  };
  const Case cases[] = {{0, 37},      {0, 16'777'217}, {0, INT_MAX},       {2'147'483'600, INT_MAX},
                        {INT_MAX, 0}, {-5, 5},         {INT_MIN, INT_MAX}, {100, -100'000'001}};
  for (const Case& c : cases) {
    int value = c.from;
    int* v = &value;
    std::vector<int> seen;
    tweens
        .To([v] { return *v; },
            [v, &seen](int x) {
              *v = x;
              seen.push_back(x);
            },
            c.to, 0.25f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(value, c.to) << c.from << " to " << c.to;
    ASSERT_FALSE(seen.empty());
    const auto [lo, hi] = std::minmax(c.from, c.to);
    for (int x : seen) EXPECT_TRUE(x >= lo && x <= hi) << x << " outside " << c.from << " to " << c.to;
  }
}
