#include "tools/soundgen/SlowMotionLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Noise.h"

namespace soundgen {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeriod = kSlowMotionLoopSeconds;
// Rendering three periods and keeping a later one lets the filter and the
// heartbeat tails settle into the state they have at every later pass.
constexpr int kRenderedPeriods = 3;
constexpr int kKeptPeriod = 1;

// Drone pitches are multiples of 1 / kPeriod (0.5 Hz), so each fits the loop whole.
struct DroneVoice {
  double hz;
  double level;
};
constexpr std::array<DroneVoice, 3> kDrone = {{
    {55.0, 1.0},   // A1
    {55.5, 0.7},   // a hair sharp: a slow beat, one swell per loop
    {82.5, 0.45},  // the fifth above
}};
constexpr int kDroneHarmonics = 22;
constexpr double kPulseHz = 4.0;
constexpr double kPulseFloor = 0.45;
// The filter opens over most of the loop and closes again before the joint.
constexpr double kSwellRiseShare = 0.82;
constexpr double kSwellFromHz = 160.0;
constexpr double kSwellToHz = 1500.0;
constexpr double kSwellQ = 3.2;
constexpr double kSwellLoudness = 0.5;
// A high, quiet minor second that grows with the swell: the nerves.
constexpr std::array<double, 2> kTensionHz = {880.0, 932.5};
constexpr double kTensionLevel = 0.12;

constexpr std::array<double, 4> kBeatsAt = {0.05, 0.31, 1.05, 1.31};  // lub-dub, twice per loop
constexpr std::array<float, 4> kBeatGains = {1.0f, 0.7f, 1.0f, 0.7f};
constexpr float kBeatLevel = 2.4f;
constexpr double kBeatLength = 0.5;
constexpr double kBeatFromHz = 150.0;
constexpr double kBeatToHz = 58.0;
constexpr double kBeatDropSeconds = 0.03;
constexpr double kBeatSecondHarmonic = 0.35;
constexpr double kBeatAttack = 0.003;
constexpr double kBeatDecay = 0.085;
constexpr double kBeatKnockLevel = 0.6;
constexpr double kBeatKnockDecay = 0.02;
constexpr double kBeatKnockHz = 350.0;
constexpr double kFilterQ = 0.707;
constexpr std::uint32_t kBeatSeed = 0x4EA27;
// The drone ducks under each beat so the heart is felt through it.
constexpr double kDuckDepth = 0.6;
constexpr double kDuckAttack = 0.01;
constexpr double kDuckRelease = 0.15;

// The loop may start anywhere in its period; start on an upward zero crossing
// found this soon after the period boundary, so a cold start does not click.
constexpr double kStartSearchSeconds = 0.02;

double Swell(double phase) {
  if (phase < kSwellRiseShare) {
    const double x = phase / kSwellRiseShare;
    return x * x * (3.0 - 2.0 * x);
  }
  return 0.5 + 0.5 * std::cos(std::numbers::pi * (phase - kSwellRiseShare) / (1.0 - kSwellRiseShare));
}

// How far the drone is ducked at `phaseSeconds` into the period; continuous across the wrap.
double Duck(double phaseSeconds) {
  double duck = 0.0;
  for (double at : kBeatsAt) {
    const double x = std::fmod(phaseSeconds - at + kPeriod, kPeriod);
    const double shape = x < kDuckAttack ? x / kDuckAttack : std::exp(-(x - kDuckAttack) / kDuckRelease);
    duck = std::max(duck, shape);
  }
  return kDuckDepth * duck;
}

Clip Heartbeat() {
  Clip beat(kBeatLength);
  Noise noise(kBeatSeed);
  Biquad knock(Biquad::Shape::Lowpass, kBeatKnockHz, kFilterQ);
  double phase = 0.0;
  for (std::size_t i = 0; i < beat.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    phase += kTwoPi * (kBeatToHz + (kBeatFromHz - kBeatToHz) * std::exp(-t / kBeatDropSeconds)) / Clip::kSampleRate;
    const double attack = t < kBeatAttack ? t / kBeatAttack : 1.0;
    const double body = (std::sin(phase) + kBeatSecondHarmonic * std::sin(2.0 * phase)) * std::exp(-t / kBeatDecay);
    const double thud = kBeatKnockLevel * knock.Process(noise.Next()) * std::exp(-t / kBeatKnockDecay);
    beat[i] = static_cast<float>(attack * (body + thud));
  }
  return beat;
}
}  // namespace

Clip MakeSlowMotionLoop() {
  Clip clip(kPeriod * kRenderedPeriods);
  Biquad swellFilter(Biquad::Shape::Lowpass, kSwellFromHz, kSwellQ);
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    const double phaseSeconds = std::fmod(t, kPeriod);
    const double phase = phaseSeconds / kPeriod;
    const double swell = Swell(phase);
    double drone = 0.0;
    for (const DroneVoice& voice : kDrone) {
      for (int h = 1; h <= kDroneHarmonics; ++h) drone += voice.level / h * std::sin(kTwoPi * h * voice.hz * t);
    }
    const double pulse = 0.5 - 0.5 * std::cos(kTwoPi * kPulseHz * t);
    const double gain = (kPulseFloor + (1.0 - kPulseFloor) * pulse) * (1.0 - kSwellLoudness + kSwellLoudness * swell) *
                        (1.0 - Duck(phaseSeconds));
    swellFilter.Set(Biquad::Shape::Lowpass, kSwellFromHz * std::pow(kSwellToHz / kSwellFromHz, swell), kSwellQ);
    double tension = 0.0;
    for (double hz : kTensionHz) tension += std::sin(kTwoPi * hz * t);
    clip[i] =
        swellFilter.Process(static_cast<float>(gain * drone)) + static_cast<float>(kTensionLevel * swell * tension);
  }
  const Clip beat = Heartbeat();
  for (int period = 0; period < kRenderedPeriods; ++period) {
    for (std::size_t b = 0; b < kBeatsAt.size(); ++b)
      clip.Mix(beat, period * kPeriod + kBeatsAt[b], kBeatLevel * kBeatGains[b]);
  }

  // Level the kept period about zero: a constant shift keeps it periodic.
  const std::size_t length = Clip::IndexOf(kPeriod);
  const std::size_t first = Clip::IndexOf(kPeriod * kKeptPeriod);
  const auto kept = clip.Samples().subspan(first, length);
  const double mean = std::accumulate(kept.begin(), kept.end(), 0.0) / static_cast<double>(length);
  for (float& s : clip.Samples()) s = static_cast<float>(s - mean);

  std::size_t start = first;
  float best = 1e9f;
  for (std::size_t i = first + 1; i < first + Clip::IndexOf(kStartSearchSeconds); ++i) {
    if (clip[i - 1] < 0.0f && clip[i] >= 0.0f && clip[i] < best) {
      best = clip[i];
      start = i;
    }
  }
  clip.Crop(start, length);
  clip.Normalise(kEffectPeak);
  return clip;
}

}  // namespace soundgen
