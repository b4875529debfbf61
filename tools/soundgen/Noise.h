#pragma once
// A seeded white-noise source (xorshift32), so every build synthesises the
// same bytes. Each voice owns its own source.
#include <cstdint>

namespace soundgen {

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}

  // Uniform in [-1, 1).
  float Next();
  // Uniform in [low, high).
  double Between(double low, double high);

 private:
  std::uint32_t state_;
};

}  // namespace soundgen
