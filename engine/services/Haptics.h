#pragma once
// The engine's vibration service: buzzes of a length or a pattern, and cancel,
// on whatever the platform has (the phone's vibrator, a game controller's
// rumble, a recorder in tests). Lengths and patterns mean what Android's
// vibrator makes of them: a pattern alternates off and on times in
// milliseconds, starting with a wait, and `repeat` is the index to loop back
// to (-1 plays it once). Main thread only.
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class Haptics {
 public:
  // Android's vibrator has no buzz without a length; this is the one a plain
  // Vibrate() asks for.
  static constexpr int64_t kDefaultMilliseconds = 400;

  virtual ~Haptics() = default;

  virtual void Vibrate(int64_t milliseconds) = 0;
  virtual void Vibrate(std::span<const int64_t> pattern, int repeat) = 0;
  virtual void Cancel() = 0;
  virtual bool HasVibrator() = 0;
  virtual bool IsAndroid() const = 0;
  // Once a frame: back ends that time patterns themselves step them here.
  virtual void Update() {}

  // The platform's back end (the recorder when headless).
  static std::unique_ptr<Haptics> Create(bool headless);
};

}  // namespace engine
