#pragma once
// The frame-time overlay: a smoothed frame time and its rate, "16.7 ms
// (60 fps)", in the top-left corner. It reads the unscaled frame time, so the
// slow motion does not show in it. Hidden until F3 (or --frame-time) shows it;
// it keeps measuring while hidden, so it is settled when it appears.
#include <array>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"

namespace game {

class PerformansIncele : public engine::Behaviour {
 public:
  static constexpr float kSmoothing = 0.1f;
  static constexpr glm::vec4 kTextColour{0.0f, 0.0f, 0.5f, 1.0f};

  void Update() override;
  void OnGui() override;

  // Shown or hidden for the whole run, across scene loads (the run's
  // configuration keeps it): F3 flips it, --frame-time starts it on.
  static bool Shown();
  static void SetShown(bool shown);
  // The line for a smoothed frame time, written into `buffer`; "-- ms (-- fps)"
  // before there is one.
  static std::string_view Format(float seconds, std::array<char, 32>& buffer);
  // Text size and line height: 2 % of the screen height, rounded down.
  static int FontSizeFor(int screenHeight) { return screenHeight * 2 / 100; }

 private:
  float deltaTime = 0.0f;
  std::array<char, 32> text_{};
};

}  // namespace game
