#include "engine/services/Haptics.h"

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
