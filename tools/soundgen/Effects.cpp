#include "tools/soundgen/Effects.h"

#include <array>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/SlowMotionLoop.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {

namespace {
using voices::NoteHz;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A shift of c cents multiplies a frequency by 2^(c / 1200).
constexpr double kCentsPerOctave = 1200.0;
// No one-shot may start or stop on a corner.
constexpr double kMinFadeIn = 0.002;

// MIDI note numbers of the pitches the tunes use.
constexpr int kC4 = 60, kD4 = 62, kEb4 = 63, kG4 = 67;
constexpr int kA5 = 81, kC5 = 72, kE5 = 76, kG5 = 79;
constexpr int kC6 = 84, kE6 = 88, kG6 = 91;
constexpr int kD7 = 98, kG7 = 103;
// C major pentatonic across the top two octaves: any pick sounds consonant.
constexpr std::array<int, 8> kSparkleNotes = {96, 98, 100, 103, 105, 108, 110, 112};

// The order matters. The DC blocker reshapes the whole signal, so it runs before the fades bring
// the ends to zero. The fades can leave a new mean, which CentreFaded removes without lifting
// those ends. Scaling comes last because the earlier steps change the peak, and it keeps both the
// zero ends and the zero mean.
void Finish(Clip& clip, double fadeOut) {
  clip.BlockDc();
  clip.FadeIn(kMinFadeIn);
  clip.FadeOut(fadeOut);
  clip.CentreFaded();
  clip.Normalise(kEffectPeak);
}

// A straight rise from 0 to 1 over the given seconds, held at both ends: 0.003 s into a 0.006 s
// ramp gives 0.5. Passing the time remaining instead of the time elapsed turns it into a release.
double Ramp01(double t, double seconds) { return t <= 0.0 ? 0.0 : (t >= seconds ? 1.0 : t / seconds); }

// A cube settling on its tile: a short, warm wooden knock.
Clip MakeBlockOpen() {
  constexpr double kLength = 0.12;
  constexpr double kBodyHz = 290.0;
  constexpr double kBodySharpCents = 120.0;  // the strike starts sharp and settles: reads as a knock
  constexpr double kBodySettleSeconds = 0.01;
  constexpr double kBodyDecay = 0.026;
  constexpr double kSecondModeRatio = 2.71;
  constexpr double kSecondModeLevel = 0.32;
  constexpr double kSecondModeDecay = 0.011;
  constexpr double kThumpHz = 140.0;
  constexpr double kThumpLevel = 0.55;
  constexpr double kThumpDecay = 0.022;
  constexpr double kTickLevel = 0.35;
  constexpr double kTickDecay = 0.0025;
  constexpr double kTickHz = 2200.0;
  constexpr double kWarmthHz = 3000.0;
  constexpr double kFilterQ = 0.707;
  constexpr double kAttack = 0.0008;
  constexpr double kFadeOut = 0.03;
  constexpr std::uint32_t kSeed = 0xB10C;

  Clip clip(kLength);
  Noise noise(kSeed);
  Biquad tickFilter(Biquad::Shape::Lowpass, kTickHz, kFilterQ);
  Biquad warmth(Biquad::Shape::Lowpass, kWarmthHz, kFilterQ);
  double bodyPhase = 0.0;
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    bodyPhase += kTwoPi * kBodyHz *
                 std::pow(2.0, kBodySharpCents * std::exp(-t / kBodySettleSeconds) / kCentsPerOctave) /
                 Clip::kSampleRate;
    const double body = std::sin(bodyPhase) * std::exp(-t / kBodyDecay) +
                        kSecondModeLevel * std::sin(kSecondModeRatio * bodyPhase) * std::exp(-t / kSecondModeDecay);
    const double thump = kThumpLevel * std::sin(kTwoPi * kThumpHz * t) * std::exp(-t / kThumpDecay);
    const double tick = kTickLevel * tickFilter.Process(noise.Next()) * std::exp(-t / kTickDecay);
    const double attack = Ramp01(t, kAttack);
    clip[i] = warmth.Process(static_cast<float>((body + thump + tick) * attack));
  }
  Finish(clip, kFadeOut);
  return clip;
}

// A refused drop: two low, soft, detuned "uh-uh" pulses, the second one lower.
Clip MakeWrong() {
  constexpr double kLength = 0.25;
  constexpr double kPulseLength = 0.105;
  constexpr std::array<double, 2> kPulseStarts = {0.0, 0.13};
  constexpr std::array<double, 2> kPulseHz = {196.0, 164.8};  // G3 then E3
  constexpr double kDetune = 0.012;                           // each side: a slow rough beat
  constexpr int kHarmonics = 10;
  constexpr double kToneHz = 850.0;
  constexpr double kToneQ = 0.9;
  constexpr double kAttack = 0.006;
  constexpr double kRelease = 0.035;
  constexpr double kPulseDecay = 0.12;
  constexpr double kFadeOut = 0.01;

  Clip clip(kLength);
  for (std::size_t p = 0; p < kPulseStarts.size(); ++p) {
    Clip pulse(kPulseLength);
    Biquad tone(Biquad::Shape::Lowpass, kToneHz, kToneQ);
    for (std::size_t i = 0; i < pulse.Size(); ++i) {
      const double t = Clip::TimeOf(i);
      double wave = 0.0;
      for (int h = 1; h <= kHarmonics; ++h) {
        const double level = 1.0 / h;
        wave += level * std::sin(kTwoPi * h * kPulseHz[p] * (1.0 - kDetune) * t);
        wave += level * std::sin(kTwoPi * h * kPulseHz[p] * (1.0 + kDetune) * t);
      }
      const double envelope = Ramp01(t, kAttack) * Ramp01(kPulseLength - t, kRelease) * std::exp(-t / kPulseDecay);
      pulse[i] = tone.Process(static_cast<float>(wave * envelope));
    }
    clip.Mix(pulse, kPulseStarts[p]);
  }
  Finish(clip, kFadeOut);
  return clip;
}

// Level won: a quick rising major arpeggio on marimba and bell, a held chord, then sparkle.
Clip MakeLevelComplete() {
  constexpr double kLength = 1.2;
  constexpr std::array<int, 4> kArpeggio = {kC5, kE5, kG5, kC6};
  constexpr double kNoteStep = 0.085;
  constexpr double kNoteLength = 0.9;
  constexpr float kMarimbaGain = 0.8f;
  constexpr float kBellUnderGain = 0.22f;
  // One step after the last arpeggio note: the notes start at 0, 0.085, 0.17 and 0.255 s, the
  // chord at 0.34 s. With its length of 0.86 s the chord ends exactly at the clip's 1.2 s, so the
  // three values must change together.
  constexpr double kChordAt = 4 * kNoteStep;
  constexpr std::array<int, 3> kChord = {kC6, kE6, kG6};
  constexpr std::array<float, 3> kChordGains = {0.5f, 0.38f, 0.32f};
  constexpr double kChordLength = 0.86;
  constexpr int kSparkles = 7;
  constexpr double kSparkleFrom = 0.5;
  constexpr double kSparkleSpan = 0.4;
  constexpr double kSparkleLength = 0.3;
  constexpr float kSparkleGain = 0.5f;
  constexpr float kSparkleFadeAway = 0.6f;  // the last sparkle is this much softer than the first
  constexpr float kRoomFeedback = 0.72f;
  constexpr float kRoomDamping = 0.35f;
  constexpr float kRoomWet = 0.22f;
  constexpr double kFadeOut = 0.25;
  constexpr std::uint32_t kSeed = 0x5EED01;

  Clip clip(kLength);
  for (std::size_t n = 0; n < kArpeggio.size(); ++n) {
    const double at = static_cast<double>(n) * kNoteStep;
    const double hz = NoteHz(kArpeggio[n]);
    clip.Mix(voices::Marimba(hz, kNoteLength), at, kMarimbaGain);
    clip.Mix(voices::Bell(hz, kNoteLength), at, kBellUnderGain);
  }
  for (std::size_t n = 0; n < kChord.size(); ++n) {
    clip.Mix(voices::Bell(NoteHz(kChord[n]), kChordLength), kChordAt, kChordGains[n]);
    clip.Mix(voices::Marimba(NoteHz(kChord[n]), kChordLength), kChordAt, kChordGains[n]);
  }
  Noise noise(kSeed);
  for (int s = 0; s < kSparkles; ++s) {
    // The span is divided into seven slots of about 57 ms, and each sparkle lands at a random
    // point inside its own slot, so they stay in order without sounding mechanical. Sparkle 2
    // falls between about 0.614 and 0.671 s. The last slot closes at 0.9 s, which leaves room for
    // the 0.3 s ping.
    const double at = kSparkleFrom + kSparkleSpan * s / kSparkles + noise.Between(0.0, kSparkleSpan / kSparkles);
    // The cast drops the fraction, so a draw of 3.7 picks entry 3. The draw has to stay below the
    // table size.
    const int note = kSparkleNotes[static_cast<std::size_t>(noise.Between(0.0, kSparkleNotes.size()))];
    // s stops at 6 of 7, so the gain factor runs from 1.0 down to about 0.49.
    const float fade = 1.0f - kSparkleFadeAway * static_cast<float>(s) / kSparkles;
    clip.Mix(voices::GlassPing(NoteHz(note), kSparkleLength), at, kSparkleGain * fade);
  }
  // Reverb goes before Finish so that its tail is faded with the rest and its level counts towards
  // the peak.
  Reverb(kRoomFeedback, kRoomDamping).Apply(clip, kRoomWet);
  Finish(clip, kFadeOut);
  return clip;
}

// Level lost: a soft descending minor phrase whose last note sags and sighs.
Clip MakeFailure() {
  constexpr double kLength = 1.2;
  struct Step {
    int note;
    double at;
    double seconds;
    double sagCents;
    double vibratoCents;
    float gain;  // each note a little softer: the phrase gives up
  };
  // Notes start 0.2 s apart but last 0.26 s, so neighbours overlap by 60 ms and the phrase stays
  // joined. The last note runs from 0.6 s to the end of the clip and is the only one with sag and
  // vibrato.
  static constexpr std::array<Step, 4> kPhrase = {{
      {kG4, 0.0, 0.26, 0.0, 0.0, 1.0f},
      {kEb4, 0.2, 0.26, 0.0, 0.0, 0.9f},
      {kD4, 0.4, 0.26, 0.0, 0.0, 0.82f},
      {kC4, 0.6, 0.6, 70.0, 22.0, 0.75f},
  }};
  constexpr double kChorusCents = 5.0;  // a second, slightly flat voice for a soft ensemble
  constexpr float kChorusGain = 0.6f;
  constexpr double kMuteHz = 1400.0;
  constexpr double kMuteQ = 0.707;
  constexpr float kRoomFeedback = 0.74f;
  constexpr float kRoomDamping = 0.45f;
  constexpr float kRoomWet = 0.25f;
  constexpr double kFadeOut = 0.2;
  constexpr std::uint32_t kSeed = 0xA77;

  Clip clip(kLength);
  // Goes up by one per voice, so the eight calls below get eight different seeds.
  std::uint32_t seed = kSeed;
  for (const Step& step : kPhrase) {
    const double hz = NoteHz(step.note);
    clip.Mix(voices::Soft({hz, step.seconds, step.sagCents, step.vibratoCents, seed++}), step.at, step.gain);
    // Five cents flat is a factor of about 0.9971: a 392 Hz note gets a partner near 390.9 Hz, and
    // the two drift against each other about once a second.
    const double flat = hz * std::pow(2.0, -kChorusCents / kCentsPerOctave);
    clip.Mix(voices::Soft({flat, step.seconds, step.sagCents, step.vibratoCents, seed++}), step.at,
             step.gain * kChorusGain);
  }
  Biquad mute(Biquad::Shape::Lowpass, kMuteHz, kMuteQ);
  // One filter over the finished mix is enough, because filtering the sum equals summing the
  // filtered voices. It runs before the reverb, so the room receives the muted sound.
  for (float& s : clip.Samples()) s = mute.Process(s);
  Reverb(kRoomFeedback, kRoomDamping).Apply(clip, kRoomWet);
  Finish(clip, kFadeOut);
  return clip;
}

// Coins flying to the counter: a cascade of high glassy pings, rising on average.
Clip MakeVictoryPanelMovingCoin() {
  constexpr double kLength = 0.8;
  constexpr int kPings = 14;
  constexpr double kCascadeSeconds = 0.52;
  constexpr double kCascadeCurve = 1.3;  // pings bunch up at the start, then thin out
  constexpr double kJitter = 0.015;
  constexpr double kStepBackNotes = 2.0;  // how far a ping may fall behind the climb
  constexpr double kPingLength = 0.4;
  constexpr float kFirstGain = 1.0f;
  constexpr float kLastGain = 0.45f;
  constexpr float kRoomFeedback = 0.7f;
  constexpr float kRoomDamping = 0.3f;
  constexpr float kRoomWet = 0.2f;
  constexpr double kFadeOut = 0.2;
  constexpr std::uint32_t kSeed = 0xC01D;

  Clip clip(kLength);
  Noise noise(kSeed);
  for (int p = 0; p < kPings; ++p) {
    const double progress = static_cast<double>(p) / kPings;
    // The exponent above 1 pulls the early pings together: without jitter the first gap is about
    // 17 ms and the last about 47 ms. The last pings start near 0.47 s and would run past the 0.8
    // s clip; Mix drops the excess.
    const double at = kCascadeSeconds * std::pow(progress, kCascadeCurve) + noise.Between(0.0, kJitter);
    // Walk up the scale with a random step back now and then.
    const double climb = progress * (kSparkleNotes.size() - kStepBackNotes) + noise.Between(0.0, kStepBackNotes);
    // progress peaks at 13/14, so climb stays within 6 * 13/14 + 2 = 7.57 and the index within the
    // eight notes. Changing kStepBackNotes keeps that bound, since it is taken off the climb
    // before being added as the random part.
    const int note = kSparkleNotes[static_cast<std::size_t>(climb)];
    const float gain = kFirstGain + (kLastGain - kFirstGain) * static_cast<float>(progress);
    clip.Mix(voices::GlassPing(NoteHz(note), kPingLength), at, gain);
  }
  Reverb(kRoomFeedback, kRoomDamping).Apply(clip, kRoomWet);
  Finish(clip, kFadeOut);
  return clip;
}

// An upgrade bought: a short blip and a higher one a fifth up.
Clip MakeUpgradeButton() {
  constexpr double kLength = 0.2;
  constexpr double kFirstLength = 0.075;
  constexpr double kFirstDecay = 0.06;
  constexpr double kSecondAt = 0.07;
  constexpr double kSecondDecay = 0.06;
  constexpr float kSecondGain = 1.0f;
  constexpr double kFifth = 1.5;
  constexpr double kFadeOut = 0.02;

  Clip clip(kLength);
  const double first = NoteHz(kA5);
  clip.Mix(voices::Blip(first, kFirstLength, kFirstDecay), 0.0);
  // The second blip starts 5 ms before the first one ends, so there is no hole between them, and
  // its length fills the clip exactly. From 880 Hz the fifth lands on 1320 Hz.
  clip.Mix(voices::Blip(first * kFifth, kLength - kSecondAt, kSecondDecay), kSecondAt, kSecondGain);
  Finish(clip, kFadeOut);
  return clip;
}

// A bubble popping: a resonance that jumps up in pitch as it collapses, plus a tiny snap.
Clip MakePop() {
  constexpr double kLength = 0.1;
  constexpr double kStartHz = 380.0;
  constexpr double kEndHz = 1400.0;
  constexpr double kRiseSeconds = 0.015;
  constexpr double kDecay = 0.016;
  constexpr double kAttack = 0.001;
  constexpr double kSnapLevel = 0.25;
  constexpr double kSnapDecay = 0.0015;
  constexpr double kSnapHz = 3000.0;
  constexpr double kSnapQ = 1.0;
  constexpr double kFadeOut = 0.03;
  constexpr std::uint32_t kSeed = 0xB0B;

  Clip clip(kLength);
  Noise noise(kSeed);
  // The band sits well above the 1400 Hz the tone climbs to, so the snap is heard apart from it.
  Biquad snap(Biquad::Shape::Bandpass, kSnapHz, kSnapQ);
  double phase = 0.0;
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    const double rise = 1.0 - std::exp(-t / kRiseSeconds);
    // Summing the phase keeps the wave continuous while the pitch moves. After 15 ms the rise has
    // covered 63 percent of its range, which puts the tone near 1025 Hz.
    phase += kTwoPi * (kStartHz + (kEndHz - kStartHz) * rise) / Clip::kSampleRate;
    // The tone fades about as fast as it rises, so most of what is heard is the upward jump.
    const double tone = std::sin(phase) * std::exp(-t / kDecay);
    const double click = kSnapLevel * snap.Process(noise.Next()) * std::exp(-t / kSnapDecay);
    clip[i] = static_cast<float>((tone + click) * Ramp01(t, kAttack));
  }
  Finish(clip, kFadeOut);
  return clip;
}

// Something collected: a round, liquid "bloop" that glides up and wobbles.
Clip MakeTubeCollect() {
  constexpr double kLength = 0.25;
  constexpr double kStartHz = 260.0;
  constexpr double kEndHz = 820.0;
  constexpr double kGlideSeconds = 0.05;
  constexpr double kWobbleHz = 16.0;
  constexpr double kWobbleDepth = 0.025;
  constexpr double kSecondHarmonic = 0.25;
  constexpr double kAttack = 0.004;
  constexpr double kDecay = 0.075;
  constexpr double kFadeOut = 0.05;

  Clip clip(kLength);
  double phase = 0.0;
  for (std::size_t i = 0; i < clip.Size(); ++i) {
    const double t = Clip::TimeOf(i);
    const double glide = 1.0 - std::exp(-t / kGlideSeconds);
    const double hz =
        (kStartHz + (kEndHz - kStartHz) * glide) * (1.0 + kWobbleDepth * std::sin(kTwoPi * kWobbleHz * t));
    phase += kTwoPi * hz / Clip::kSampleRate;
    const double wave = std::sin(phase) + kSecondHarmonic * std::sin(2.0 * phase);
    clip[i] = static_cast<float>(wave * Ramp01(t, kAttack) * std::exp(-t / kDecay));
  }
  Finish(clip, kFadeOut);
  return clip;
}

// The victory panel sliding in: an airy whoosh that brightens, landing on a chime.
Clip MakeVictoryPanelOpen() {
  constexpr double kLength = 0.6;
  constexpr double kWhooshSeconds = 0.42;
  constexpr double kWhooshPeakAt = 0.22;
  constexpr double kSweepFromHz = 350.0;
  constexpr double kSweepToHz = 3800.0;
  constexpr double kSweepQ = 1.3;
  constexpr double kWhooshLevel = 2.4;
  constexpr double kChimeAt = 0.2;
  constexpr float kChimeGain = 0.55f;
  constexpr double kUpperChimeDelay = 0.03;
  constexpr float kUpperChimeGain = 0.32f;
  constexpr double kGlintDelay = 0.065;
  constexpr float kGlintGain = 0.22f;
  constexpr float kRoomFeedback = 0.7f;
  constexpr float kRoomDamping = 0.3f;
  constexpr float kRoomWet = 0.18f;
  constexpr double kFadeOut = 0.15;
  constexpr std::uint32_t kSeed = 0x0FE4;

  Clip clip(kLength);
  Noise noise(kSeed);
  Biquad sweep(Biquad::Shape::Bandpass, kSweepFromHz, kSweepQ);
  for (std::size_t i = 0; i < clip.Size() && Clip::TimeOf(i) < kWhooshSeconds; ++i) {
    const double t = Clip::TimeOf(i);
    const double progress = t / kWhooshSeconds;
    sweep.Set(Biquad::Shape::Bandpass, kSweepFromHz * std::pow(kSweepToHz / kSweepFromHz, progress), kSweepQ);
    // Swells to its peak, then dies away by the end of the whoosh.
    const double swell =
        t < kWhooshPeakAt ? std::sin(0.5 * std::numbers::pi * t / kWhooshPeakAt)
                          : std::cos(0.5 * std::numbers::pi * (t - kWhooshPeakAt) / (kWhooshSeconds - kWhooshPeakAt));
    clip[i] = static_cast<float>(kWhooshLevel * swell * swell * sweep.Process(noise.Next()));
  }
  const double chimeLength = kLength - kChimeAt;
  clip.Mix(voices::Bell(NoteHz(kG6), chimeLength), kChimeAt, kChimeGain);
  clip.Mix(voices::Bell(NoteHz(kD7), chimeLength), kChimeAt + kUpperChimeDelay, kUpperChimeGain);
  clip.Mix(voices::GlassPing(NoteHz(kG7), chimeLength), kChimeAt + kGlintDelay, kGlintGain);
  Reverb(kRoomFeedback, kRoomDamping).Apply(clip, kRoomWet);
  Finish(clip, kFadeOut);
  return clip;
}

}  // namespace

// The span points into a static table, so it stays valid after the return. Entries hold the makers
// themselves, so no sound is built until a caller runs one. A new effect needs its line here and a
// larger array size.
std::span<const Effect> Effects() {
  static constexpr std::array<Effect, 10> kEffects = {{
      {"BlockOpen", MakeBlockOpen},
      {"Wrong", MakeWrong},
      {"LevelComplete", MakeLevelComplete},
      {"Failure", MakeFailure},
      {"VictoryPanelMovingCoin", MakeVictoryPanelMovingCoin},
      {"UpgradeButton", MakeUpgradeButton},
      {"Pop", MakePop},
      {"TubeCollect", MakeTubeCollect},
      {"VictoryPanelOpen", MakeVictoryPanelOpen},
      {"SlowMotionLoop", MakeSlowMotionLoop},
  }};
  return kEffects;
}

}  // namespace soundgen
