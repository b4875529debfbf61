#pragma once
// The instruments the effects are played on: each call renders one note into a
// new clip that starts at the note's onset and belongs to the caller.
#include <cstdint>
#include <span>

#include "tools/soundgen/Clip.h"

namespace soundgen::voices {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midiNote);

// One decaying sine of a struck body: frequency as a multiple of the note, level, decay time.
struct Partial {
  double ratio;
  double level;
  double decaySeconds;
};

// Sum of exponentially decaying partials behind a short attack ramp: bars, blocks, glass.
Clip Struck(double hz, double seconds, std::span<const Partial> partials, double attackSeconds);

// Warm tuned bar with a soft mallet.
Clip Marimba(double hz, double seconds);
// Bright two-operator FM bell whose shimmer fades faster than its body.
Clip Bell(double hz, double seconds);
// Thin, high, quickly fading ping with glassy inharmonic overtones.
Clip GlassPing(double hz, double seconds);
// Rounded square-ish blip that scoops up into its pitch, for interface feedback.
Clip Blip(double hz, double seconds, double decaySeconds);

// A soft, slightly breathy held note that can sag in pitch and waver at its end.
struct SoftNote {
  double hz;
  double seconds;
  double sagCents;      // pitch drop reached at the end of the note
  double vibratoCents;  // vibrato depth reached at the end of the note
  std::uint32_t seed;   // breath noise
};
Clip Soft(const SoftNote& note);

}  // namespace soundgen::voices
