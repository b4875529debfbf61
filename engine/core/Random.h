#pragma once
// A seeded PCG32 random stream that gives the same numbers for the same seed on
// every platform, so a run started with --seed replays exactly; each owner keeps
// its own instance.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Random {
 public:
  // Any stream works; this one is the PCG reference stream, so the published
  // test vector checks the generator.
  static constexpr uint64_t kDefaultStream = 54;

  // Seeded from the clock; GetSeed() tells what to pass to --seed to replay.
  Random();
  explicit Random(uint64_t seed, uint64_t stream = kDefaultStream);

  void Seed(uint64_t seed, uint64_t stream = kDefaultStream);
  uint64_t GetSeed() const { return seed_; }

  // The raw stream: uniform over all 32-bit values.
  uint32_t NextU32();

  // Uniform in [minInclusive, maxExclusive). An empty range (max <= min)
  // returns minInclusive and leaves the stream untouched.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both ends included; the ends may come in either order.
  float Range(float min, float max);
  // Uniform over the disc of radius 1 (its edge included).
  glm::vec2 InsideUnitCircle();

  // A seed that differs from run to run, taken from the clocks.
  static uint64_t ClockSeed();

 private:
  // Uniform in [0, bound) without modulo bias; bound must be > 0.
  uint32_t Below(uint32_t bound);

  uint64_t state_ = 0;
  uint64_t increment_ = 1;
  uint64_t seed_ = 0;
};

}  // namespace engine
