#pragma once
// Vibration in a browser through navigator.vibrate, where the browser has it
// (Android's Chrome and Firefox; not Safari, where calls do nothing). The web
// takes one flat list that starts with a buzz and cannot loop, so Android's
// patterns (starting with a wait, looping from `repeat`) are turned into that.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/services/Haptics.h"

namespace engine {

class WebHaptics : public Haptics {
 public:
  // A looping pattern is spelled out up to this long: the page cannot loop one.
  static constexpr int64_t kLoopMilliseconds = 10000;

  // Android's [wait, buzz, wait, buzz...] with `repeat` as navigator.vibrate's
  // [buzz, pause, buzz...]; negative times count as 0, and an empty result
  // (nothing to feel) stands for no call.
  static std::vector<int64_t> WebPattern(std::span<const int64_t> pattern, int repeat);

  void Vibrate(int64_t milliseconds) override;
  void Vibrate(std::span<const int64_t> pattern, int repeat) override;
  void Cancel() override;
  bool HasVibrator() override;
  bool IsAndroid() const override { return false; }
};

}  // namespace engine
