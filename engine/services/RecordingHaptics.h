#pragma once
// The headless vibration back end: it vibrates nothing and records every call,
// in order, for tests and tools.
#include <string>
#include <vector>

#include "engine/services/Haptics.h"

namespace engine {

class RecordingHaptics : public Haptics {
 public:
  struct Call {
    enum class Kind { Vibrate, Pattern, Cancel };
    Kind kind = Kind::Vibrate;
    int64_t milliseconds = 0;
    std::vector<int64_t> pattern;
    int repeat = -1;
  };

  // What HasVibrator() answers; a headless run has none unless a test says so.
  bool hasVibrator = false;

  void Vibrate(int64_t milliseconds) override;
  void Vibrate(std::span<const int64_t> pattern, int repeat) override;
  void Cancel() override;
  bool HasVibrator() override { return hasVibrator; }
  bool IsAndroid() const override { return false; }

  const std::vector<Call>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
};

}  // namespace engine
