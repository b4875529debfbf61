#include "tools/soundgen/Voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Noise.h"

namespace soundgen::voices {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kA4Hz = 440.0;
constexpr int kA4Note = 69;
constexpr double kSemitonesPerOctave = 12.0;
constexpr double kCentsPerOctave = 1200.0;
// Above this a partial only aliases or hisses on a phone speaker.
constexpr double kHighestPartialHz = 16000.0;
// Every note dies to zero over its last moments: a cut-off tail clicks.
constexpr double kTailRelease = 0.02;

double CentsToRatio(double cents) { return std::pow(2.0, cents / kCentsPerOctave); }

// Quarter-sine rise from 0 to 1: no corner at either end.
double AttackRamp(double t, double attackSeconds) {
  if (t >= attackSeconds) return 1.0;
  const double s = std::sin(0.5 * std::numbers::pi * t / attackSeconds);
  return s * s;
}
}  // namespace

double NoteHz(int midiNote) { return kA4Hz * std::pow(2.0, (midiNote - kA4Note) / kSemitonesPerOctave); }

Clip Struck(double hz, double seconds, std::span<const Partial> partials, double attackSeconds) {
  Clip clip(seconds);
  for (const Partial& p : partials) {
    const double partialHz = hz * p.ratio;
    if (partialHz >= kHighestPartialHz) continue;
    const double step = kTwoPi * partialHz / Clip::kSampleRate;
    for (std::size_t i = 0; i < clip.Size(); ++i) {
      const double t = Clip::TimeOf(i);
      clip[i] += static_cast<float>(p.level * std::exp(-t / p.decaySeconds) * std::sin(step * static_cast<double>(i)));
    }
  }
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    clip[i] *= static_cast<float>(AttackRamp(t, attackSeconds) * AttackRamp(seconds - t, kTailRelease));
  }
  return clip;
}

Clip Marimba(double hz, double seconds) {
  // A tuned bar's overtones sit near 4x and 10x; they ring briefly over a long fundamental.
  static constexpr std::array<Partial, 4> kPartials = {{
      {1.0, 1.0, 0.32},
      {3.98, 0.30, 0.07},
      {9.9, 0.10, 0.025},
      {2.0, 0.06, 0.12},
  }};
  constexpr double kMalletAttack = 0.0015;
  return Struck(hz, seconds, kPartials, kMalletAttack);
}

Clip Bell(double hz, double seconds) {
  constexpr double kModulatorRatio = 3.5;  // non-integer: the metallic sideband spread
  constexpr double kIndexStart = 2.2;
  constexpr double kIndexDecay = 0.12;
  constexpr double kBodyDecay = 0.45;
  constexpr double kAttack = 0.002;
  // The sidebands reach about (index + 1) modulator steps above the carrier; keep them below the top partial.
  const double index0 = std::min(kIndexStart, (kHighestPartialHz - hz) / (hz * kModulatorRatio) - 1.0);
  Clip clip(seconds);
  const double carrierStep = kTwoPi * hz / Clip::kSampleRate;
  const double modulatorStep = carrierStep * kModulatorRatio;
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    const double n = static_cast<double>(i);
    const double index = std::max(0.0, index0) * std::exp(-t / kIndexDecay);
    const double value = std::sin(carrierStep * n + index * std::sin(modulatorStep * n));
    clip[i] = static_cast<float>(value * std::exp(-t / kBodyDecay) * AttackRamp(t, kAttack) *
                                 AttackRamp(seconds - t, kTailRelease));
  }
  return clip;
}

Clip GlassPing(double hz, double seconds) {
  // Free-plate ratios: clearly not harmonic, which is what reads as glass.
  static constexpr std::array<Partial, 3> kPartials = {{
      {1.0, 1.0, 0.11},
      {2.76, 0.35, 0.045},
      {5.40, 0.15, 0.02},
  }};
  constexpr double kAttack = 0.001;
  return Struck(hz, seconds, kPartials, kAttack);
}

Clip Blip(double hz, double seconds, double decaySeconds) {
  constexpr double kScoopCents = -250.0;  // starts below and slides up into the note
  constexpr double kScoopSeconds = 0.01;
  constexpr double kThirdHarmonic = 0.22;
  constexpr double kFifthHarmonic = 0.06;
  constexpr double kAttack = 0.002;
  constexpr double kRelease = 0.012;
  Clip clip(seconds);
  double phase = 0.0;
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    const double f = hz * CentsToRatio(kScoopCents * std::exp(-t / kScoopSeconds));
    phase += kTwoPi * f / Clip::kSampleRate;
    const double wave =
        std::sin(phase) + kThirdHarmonic * std::sin(3.0 * phase) + kFifthHarmonic * std::sin(5.0 * phase);
    const double release = AttackRamp(seconds - t, kRelease);
    clip[i] = static_cast<float>(wave * std::exp(-t / decaySeconds) * AttackRamp(t, kAttack) * release);
  }
  return clip;
}

Clip Soft(const SoftNote& note) {
  constexpr std::array<double, 4> kHarmonics = {1.0, 0.38, 0.14, 0.06};
  constexpr double kAttack = 0.03;
  constexpr double kRelease = 0.09;
  constexpr double kVibratoHz = 5.2;
  constexpr double kBreathLevel = 0.05;
  constexpr double kBreathHz = 900.0;
  constexpr double kBreathQ = 0.8;
  constexpr double kDecaySeconds = 0.9;
  Clip clip(note.seconds);
  Noise noise(note.seed);
  Biquad breath(Biquad::Shape::Bandpass, kBreathHz, kBreathQ);
  double phase = 0.0;
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    const double progress = t / note.seconds;
    // The sag and the waver both grow into the end of the note: a sigh, not a wobble.
    const double cents =
        -note.sagCents * progress * progress + note.vibratoCents * progress * std::sin(kTwoPi * kVibratoHz * t);
    phase += kTwoPi * note.hz * CentsToRatio(cents) / Clip::kSampleRate;
    double wave = 0.0;
    for (std::size_t h = 0; h < kHarmonics.size(); ++h)
      wave += kHarmonics[h] * std::sin(static_cast<double>(h + 1) * phase);
    wave += kBreathLevel * breath.Process(noise.Next());
    const double envelope =
        AttackRamp(t, kAttack) * AttackRamp(note.seconds - t, kRelease) * std::exp(-t / kDecaySeconds);
    clip[i] = static_cast<float>(wave * envelope);
  }
  return clip;
}

}  // namespace soundgen::voices
