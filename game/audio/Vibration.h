#pragma once
// The game's access to the device's vibration: buzzes of a length or a
// pattern, gated by the vibration switch, and the ungated plain buzz and
// cancel. It reaches the engine's haptics service of the running game.
#include <cstdint>
#include <initializer_list>
#include <span>

namespace game {

class Vibration {
 public:
  // A plain buzz of the platform's default length; the switch is not read.
  static void Vibrate();
  // Only while the vibration switch is exactly 1.
  static void Vibrate(int64_t milliseconds);
  static void Vibrate(std::span<const int64_t> pattern, int repeat);
  static void Vibrate(std::initializer_list<int64_t> pattern, int repeat) {
    Vibrate(std::span<const int64_t>(pattern.begin(), pattern.size()), repeat);
  }
  static bool HasVibrator();
  // Stops any buzz; the switch is not read.
  static void Cancel();
  static bool isAndroid();
};

}  // namespace game
