#include "engine/services/Haptics.h"
#include "engine/services/WebHaptics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Without a game controller the desktop back end says it has no vibrator and
// every call, a looping pattern of empty segments included, does nothing.
TEST(SdlRumbleHaptics, WithoutAControllerHasNoVibratorAndEveryCallIsHarmless) {
  auto haptics = engine::Haptics::Create(false);
  if (haptics->HasVibrator()) GTEST_SKIP() << "a controller with rumble is attached";
  EXPECT_FALSE(haptics->IsAndroid());
  haptics->Vibrate(40);
  const std::vector<int64_t> zeros{0, 0, 0};
  haptics->Vibrate(zeros, 0);
  for (int i = 0; i < 3; ++i) haptics->Update();
  haptics->Vibrate(std::vector<int64_t>{0, 50}, 7);  // a repeat past the end plays once
  haptics->Update();
  haptics->Cancel();
}

}  // namespace

namespace {

// Android's patterns open with a wait and may loop; the web's open with a buzz and cannot.
TEST(WebHaptics, AndroidPatternsBecomeTheWebsList) {
  using engine::WebHaptics;
  const struct {
    std::vector<int64_t> android;
    int repeat;
    std::vector<int64_t> web;
  } cases[] = {
      {{0, 35, 70, 35}, -1, {35, 70, 35}},  // no wait first: straight into the buzz
      {{100, 50}, -1, {0, 100, 50}},        // a wait first: a buzz of nothing before it
      {{0, 50, 20}, -1, {50}},              // a pause at the end is felt as nothing
      {{100}, -1, {}},                      // only waiting: no call at all
      {{0, 0, 0}, -1, {}},
      {{0, -5, 10, 40}, -1, {0, 10, 40}},  // negative times are none
      {{0, 30, 40, 30}, 7, {30, 40, 30}},  // a loop index past the end plays once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.android) + " repeat " + std::to_string(c.repeat));
    EXPECT_EQ(WebHaptics::WebPattern(c.android, c.repeat), c.web);
  }
  // A loop is spelled out for a while and ends on a buzz; a loop of zeros is not spelled out forever.
  const std::vector<int64_t> looped = WebHaptics::WebPattern(std::vector<int64_t>{0, 50, 50}, 1);
  int64_t total = 0;
  for (int64_t t : looped) total += t;
  EXPECT_GE(total, WebHaptics::kLoopMilliseconds - 100);
  EXPECT_LE(total, WebHaptics::kLoopMilliseconds + 100);
  EXPECT_EQ(looped.size() % 2, 1u);
  EXPECT_EQ(WebHaptics::WebPattern(std::vector<int64_t>{0, 0, 0}, 0), std::vector<int64_t>{});
}

}  // namespace
