#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>

// Fused multiply-adds round differently from separate steps; keep float results
// the same on every compiler and CPU.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace engine {
namespace {

constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;
// Floats get 24 random bits: every value k / 2^24 is exact in a float.
constexpr uint32_t kFloatSteps = 1u << 24;
// Disc samples are integer points on a grid of this half-width, so the
// inside-the-disc test is exact integer arithmetic.
constexpr int64_t kDiscHalfWidth = 1 << 23;

uint64_t SplitMix64(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

Random::Random() : Random(ClockSeed()) {}

Random::Random(uint64_t seed, uint64_t stream) { Seed(seed, stream); }

void Random::Seed(uint64_t seed, uint64_t stream) {
  // The PCG reference seeding (pcg32_srandom_r).
  seed_ = seed;
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * kPcgMultiplier + increment_;
  uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint32_t bound) {
  // Reject the low values that would make some results one draw more likely.
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = NextU32();
    if (r >= threshold) return r % bound;
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(span));
}

float Random::Range(float min, float max) {
  float t = static_cast<float>(Below(kFloatSteps + 1)) / static_cast<float>(kFloatSteps);
  // This form is exact at both ends and cannot overflow for far-apart ends.
  float value = min * (1.0f - t) + max * t;
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

glm::vec2 Random::InsideUnitCircle() {
  constexpr uint32_t kGridSteps = 2 * kDiscHalfWidth + 1;
  for (;;) {
    int64_t x = static_cast<int64_t>(Below(kGridSteps)) - kDiscHalfWidth;
    int64_t y = static_cast<int64_t>(Below(kGridSteps)) - kDiscHalfWidth;
    if (x * x + y * y <= kDiscHalfWidth * kDiscHalfWidth) {
      constexpr float kScale = 1.0f / static_cast<float>(kDiscHalfWidth);
      return {static_cast<float>(x) * kScale, static_cast<float>(y) * kScale};
    }
  }
}

uint64_t Random::ClockSeed() {
  auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  auto steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return SplitMix64(wall ^ SplitMix64(steady));
}

}  // namespace engine
