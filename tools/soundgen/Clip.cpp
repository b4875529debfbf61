#include "tools/soundgen/Clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace soundgen {

namespace {
// Corner of the DC blocker: well below anything a phone speaker can play.
constexpr double kDcBlockHz = 12.0;
}  // namespace

Clip::Clip(double seconds) : samples_(IndexOf(seconds), 0.0f) {}

std::size_t Clip::IndexOf(double seconds) {
  // Rounds to the nearest sample, so 0.12 s is 5292 samples; negative times count as zero.
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

void Clip::Mix(const Clip& other, double atSeconds, float gain) {
  const std::size_t start = IndexOf(atSeconds);
  // Without this return the unsigned subtraction below would wrap for a start past the end.
  if (start >= samples_.size()) return;
  const std::size_t count = std::min(other.Size(), samples_.size() - start);
  for (std::size_t i = 0; i < count; ++i) samples_[start + i] += gain * other.samples_[i];
}

void Clip::Crop(std::size_t first, std::size_t count) {
  first = std::min(first, samples_.size());
  count = std::min(count, samples_.size() - first);
  // The tail goes first, while first still counts from the old beginning.
  samples_.erase(samples_.begin() + static_cast<std::ptrdiff_t>(first + count), samples_.end());
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(first));
}

void Clip::BlockDc() {
  const double pole = std::exp(-2.0 * std::numbers::pi * kDcBlockHz / kSampleRate);
  double previousIn = 0.0;
  double previousOut = 0.0;
  for (float& s : samples_) {
    // A steady input cancels in s - previousIn, and what remains in previousOut shrinks by the
    // pole, about 0.998 per sample.
    const double out = s - previousIn + pole * previousOut;
    previousIn = s;
    previousOut = out;
    s = static_cast<float>(out);
  }
}

void Clip::SubtractMean() {
  if (samples_.empty()) return;
  const double mean = std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
  for (float& s : samples_) s = static_cast<float>(s - mean);
}

void Clip::CentreFaded() {
  const std::size_t n = samples_.size();
  if (n < 2) return;
  const double mean = std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(n);
  // A Hann window averages one half, so twice the mean under it cancels the offset.
  for (std::size_t i = 0; i < n; ++i) {
    const double window =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
    samples_[i] = static_cast<float>(samples_[i] - 2.0 * mean * window);
  }
}

void Clip::FadeIn(double seconds) {
  const std::size_t count = std::min(IndexOf(seconds), samples_.size());
  for (std::size_t i = 0; i < count; ++i) {
    // x starts at 0 and stops just short of 1, so the sample after the ramp carries on at full
    // level.
    const double x = static_cast<double>(i) / static_cast<double>(count);
    samples_[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
  }
}

void Clip::FadeOut(double seconds) {
  const std::size_t count = std::min(IndexOf(seconds), samples_.size());
  // Wraps on an empty clip, but count is then zero and last goes unused.
  const std::size_t last = samples_.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(count);
    samples_[last - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
  }
}

void Clip::Normalise(float peak) {
  const float current = Peak();
  // A silent clip would otherwise divide by zero.
  if (current <= 0.0f) return;
  const float scale = peak / current;
  for (float& s : samples_) s *= scale;
}

float Clip::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace soundgen
