#pragma once
// The easing shapes a tween can follow: maps normalised time 0..1 to progress
// (0 at the start, 1 at the end; Back, Elastic may overshoot). Plain values,
// owned by whoever holds them.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Our library's default: a quick start that settles gently.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress at normalised time t (clamped to 0..1). Every shape maps 0 to 0 and 1 to 1.
float EaseValueOf(Ease ease, float t);

// For t already inside 0..1. The two shapes nearly every tween uses are
// inlined into the update loop.
inline float EaseInRange(Ease ease, float t) {
  if (ease == Ease::OutQuad) return t * (2.0f - t);
  if (ease == Ease::Linear) return t;
  return EaseValueOf(ease, t);
}

inline float EaseValue(Ease ease, float t) { return EaseInRange(ease, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t)); }

}  // namespace engine
