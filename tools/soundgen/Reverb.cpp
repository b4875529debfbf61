#include "tools/soundgen/Reverb.h"

namespace soundgen {

namespace {
// Mutually prime delays (in samples at 44.1 kHz) so the echoes do not stack into a pitch.
constexpr std::array<std::size_t, 4> kCombDelays = {1116, 1188, 1277, 1356};
constexpr std::array<std::size_t, 2> kAllpassDelays = {556, 441};
constexpr float kAllpassGain = 0.5f;
// The combs add up four copies; this brings the room back to the dry level.
constexpr float kRoomGain = 0.25f;
}  // namespace

Reverb::Reverb(float feedback, float damping) : feedback_(feedback), damping_(damping) {
  for (std::size_t i = 0; i < combs_.size(); ++i) combs_[i].line.assign(kCombDelays[i], 0.0f);
  for (std::size_t i = 0; i < allpasses_.size(); ++i) allpasses_[i].line.assign(kAllpassDelays[i], 0.0f);
}

void Reverb::Apply(Clip& clip, float wet) {
  for (float& s : clip.Samples()) s = (1.0f - wet) * s + wet * Process(s);
}

float Reverb::Process(float in) {
  float room = 0.0f;
  for (Comb& comb : combs_) {
    const float delayed = comb.line[comb.at];
    comb.lowpassed = delayed * (1.0f - damping_) + comb.lowpassed * damping_;
    comb.line[comb.at] = in + comb.lowpassed * feedback_;
    comb.at = (comb.at + 1) % comb.line.size();
    room += delayed;
  }
  room *= kRoomGain;
  for (Allpass& pass : allpasses_) {
    const float delayed = pass.line[pass.at];
    pass.line[pass.at] = room + delayed * kAllpassGain;
    pass.at = (pass.at + 1) % pass.line.size();
    room = delayed - room * kAllpassGain;
  }
  return room;
}

}  // namespace soundgen
