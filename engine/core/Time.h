#pragma once
// Game time for the current frame: scaled and unscaled delta, the global time
// scale and the frame count. The runtime advances it once per frame.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float DeltaTime() { return state_.deltaTime; }
  static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
  static float TimeScale() { return state_.timeScale; }
  static void SetTimeScale(float scale) { state_.timeScale = scale < 0.0f ? 0.0f : scale; }
  // Seconds since the runtime began, scaled and unscaled.
  static double Now() { return state_.now; }
  static double UnscaledNow() { return state_.unscaledNow; }
  static int64_t FrameCount() { return state_.frameCount; }

  // Called by the runtime: begins a frame that lasted `unscaledDelta` seconds.
  static void BeginFrame(float unscaledDelta);
  static void Reset();

 private:
  struct State {
    float deltaTime;
    float unscaledDeltaTime;
    float timeScale;
    double now;
    double unscaledNow;
    int64_t frameCount;
  };
  static inline State state_{0.0f, 0.0f, 1.0f, 0.0, 0.0, 0};
};

}  // namespace engine
