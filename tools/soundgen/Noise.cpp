/*
 * Advances a 32-bit state by one xorshift step per draw; a nonzero state never becomes zero, so
 * the sequence cannot stall.
 */
#include "tools/soundgen/Noise.h"

namespace soundgen {

namespace {
constexpr double kToUnit = 1.0 / 4294967296.0;
}  // namespace

float Noise::Next() { return static_cast<float>(Between(-1.0, 1.0)); }

double Noise::Between(double low, double high) {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return low + (high - low) * (static_cast<double>(state_) * kToUnit);
}

}  // namespace soundgen
