/*
 * Computes second-order filter coefficients and runs samples through them one at a time. Set
 * writes only the coefficients and Process only the history, which is why a sweep can call Set
 * between samples without a break in the signal.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Clip.h"

namespace soundgen {

namespace {
// Keeps the cookbook formulas away from DC and Nyquist, where they blow up.
constexpr double kMinHz = 10.0;
constexpr double kMaxFractionOfRate = 0.45;
}  // namespace

void Biquad::Set(Shape shape, double hz, double q) {
  // The upper limit works out at 19845 Hz. q is not clamped and must be above zero, since alpha
  // divides by it.
  hz = std::clamp(hz, kMinHz, kMaxFractionOfRate * Clip::kSampleRate);
  const double w = 2.0 * std::numbers::pi * hz / Clip::kSampleRate;
  const double cosW = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  double b0 = 0.0, b1 = 0.0, b2 = 0.0;
  switch (shape) {
    case Shape::Lowpass:
      b0 = (1.0 - cosW) / 2.0;
      b1 = 1.0 - cosW;
      b2 = b0;
      break;
    case Shape::Highpass:
      b0 = (1.0 + cosW) / 2.0;
      b1 = -(1.0 + cosW);
      b2 = b0;
      break;
    case Shape::Bandpass:  // 0 dB peak gain
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 once here spares Process a division per sample.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cosW / a0;
  a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float in) {
  const double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = in;
  y2_ = y1_;
  // The history keeps the double, not the rounded float, so rounding is not fed back.
  y1_ = out;
  return static_cast<float>(out);
}

}  // namespace soundgen
