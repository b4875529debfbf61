#pragma once
// Vibration on the desktop: the rumble of the first game controller that has
// one, found when a call is made (controllers come and go). Without one every
// call does nothing and HasVibrator() says so. Patterns are timed here, a
// segment at a time, from Update().
#include <cstdint>
#include <vector>

#include "engine/services/Haptics.h"

struct _SDL_GameController;

namespace engine {

class SdlRumbleHaptics : public Haptics {
 public:
  SdlRumbleHaptics();
  ~SdlRumbleHaptics() override;
  SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
  SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

  void Vibrate(int64_t milliseconds) override;
  void Vibrate(std::span<const int64_t> pattern, int repeat) override;
  void Cancel() override;
  bool HasVibrator() override;
  bool IsAndroid() const override { return false; }
  void Update() override;

 private:
  // The attached controller with rumble, opened on demand; null if none.
  _SDL_GameController* Controller();
  void Rumble(int64_t milliseconds);
  void BeginSegment(uint64_t now);

  bool subsystem_ = false;
  _SDL_GameController* controller_ = nullptr;
  std::vector<int64_t> pattern_;
  int repeat_ = -1;
  size_t segment_ = 0;
  uint64_t segmentEnd_ = 0;
  bool playing_ = false;
};

}  // namespace engine
