#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = engine::FramePacer::Clock;

// A clock that only moves when the loop "works" or the pacer sleeps.
struct FakeTime {
  Clock::time_point now{};
  std::vector<Clock::duration> sleeps;
  engine::FramePacer::Hooks Hooks() {
    return {[this] { return now; },
            [this](Clock::time_point t) {
              sleeps.push_back(t - now);
              now = t;
            }};
  }
};

TEST(FramePacer, SleepsOutTheRestOfEachInterval) {
  struct Case {
    const char* what;
    Clock::duration work;
    Clock::duration expectedSleep;
  };
  const Case cases[] = {
      {"a light frame", 2ms, 16667us - 2ms},
      {"nothing to draw", 0ms, 16667us},
      {"a frame longer than the interval", 40ms, 0ms},
  };
  for (const Case& c : cases) {
    FakeTime time;
    engine::FramePacer pacer(60.0, time.Hooks());
    for (int i = 0; i < 5; ++i) {
      time.now += c.work;
      pacer.EndFrame(true);
    }
    // 1/60 s is not a whole number of microseconds, so the sleeps can differ slightly from the
    // rounded 16667us.
    const Clock::duration tolerance = 1us;
    if (c.expectedSleep == 0ms) {
      // A frame that overran must not call the sleep hook at all, not even with a zero length.
      EXPECT_TRUE(time.sleeps.empty()) << c.what;
    } else {
      ASSERT_EQ(time.sleeps.size(), 5u) << c.what;
      for (Clock::duration s : time.sleeps) EXPECT_LE(std::chrono::abs(s - c.expectedSleep), tolerance) << c.what;
    }
  }
}

TEST(FramePacer, ALongFrameDoesNotMakeTheNextOnesHurry) {
  FakeTime time;
  engine::FramePacer pacer(50.0, time.Hooks());
  time.now += 100ms;
  pacer.EndFrame(true);
  time.now += 5ms;
  pacer.EndFrame(true);
  ASSERT_EQ(time.sleeps.size(), 1u);
  // A schedule still counted from the start would put the second deadline at 40 ms, already past
  // at 105 ms, and would not sleep.
  EXPECT_EQ(time.sleeps[0], 15ms) << "a full 20 ms frame after the long one, not a burst to catch up";
}

TEST(FramePacer, UnknownOrAbsurdRatesUseSixtyHertz) {
  // 3 Hz and 1e9 Hz fall back just as zero and negative rates do, while 120 Hz below is accepted
  // as given.
  for (double hz : {0.0, -1.0, 1e9, 3.0}) {
    FakeTime time;
    engine::FramePacer pacer(hz, time.Hooks());
    EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(pacer.Interval()), 16667us) << hz;
  }
  FakeTime time;
  EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(engine::FramePacer(120.0, time.Hooks()).Interval()), 8333us);
}

TEST(FramePacer, JudgesWhetherPresentWaitsForTheDisplay) {
  struct Case {
    const char* what;
    Clock::duration present;
    bool paced;
  };
  const Case cases[] = {{"a copy", 300us, false}, {"a wait for the refresh", 12ms, true}};
  for (const Case& c : cases) {
    FakeTime time;
    engine::FramePacer pacer(60.0, time.Hooks());
    for (int i = 0; i < engine::FramePacer::kFramesToJudge; ++i) {
      // Checked before each present, so the verdict may come only with the last of the
      // kFramesToJudge frames. If the idle EndFrame calls counted too, it would arrive about
      // halfway.
      EXPECT_FALSE(pacer.Judged()) << c.what;
      // This millisecond of work comes before PresentStarting and must not count as present time.
      time.now += 1ms;
      pacer.PresentStarting();
      time.now += c.present;
      pacer.EndFrame(true);
      pacer.EndFrame(false);  // idle turns between are not presents
    }
    EXPECT_TRUE(pacer.Judged()) << c.what;
    EXPECT_EQ(pacer.DriverPaces(), c.paced) << c.what;
  }
}

}  // namespace
