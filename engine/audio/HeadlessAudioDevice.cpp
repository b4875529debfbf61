#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>

namespace engine {

HeadlessAudioDevice::HeadlessAudioDevice() : slots_(kMaxVoices), voices_(kMaxVoices) {}

void HeadlessAudioDevice::Update() {
  for (size_t i = 0; i < slots_.Size(); ++i) {
    const VoiceSlots::Slot& slot = slots_[i];
    if (!slot.Busy()) continue;
    const SourceState* source = Source(slot.owner);
    Voice& voice = voices_[i];
    // A clock set backwards (a test starting over) must not rewind voices.
    voice.position += std::max(0.0, clock_ - voice.advancedTo) * source->pitch;
    voice.advancedTo = clock_;
    const bool loops = slot.continuous && source->loop;
    // `position` counts clip seconds: 0.5 s of clock at pitch 2 adds 1.0, enough to end a
    // one-second clip.
    if (!loops && voice.position >= voice.clip->Duration()) {
      slots_.Release(i);
      voice = Voice{};
    }
  }
}

void HeadlessAudioDevice::OnPlayOneShot(AudioSourceId id, const SourceState& source, const AudioClipPtr& clip,
                                        float volumeScale) {
  Start(slots_.Acquire(id, false).index, clip);
  Record(id, source, *clip, true, volumeScale);
}

void HeadlessAudioDevice::OnPlay(AudioSourceId id, const SourceState& source) {
  const auto existing = slots_.FindContinuous(id);
  // Reuses the source's continuous voice if it has one, so playing again restarts it rather than
  // adding a second.
  Start(existing ? *existing : slots_.Acquire(id, true).index, source.clip);
  Record(id, source, *source.clip, false, 1.0f);
}

void HeadlessAudioDevice::OnStop(AudioSourceId id) {
  if (const auto index = slots_.FindContinuous(id)) {
    slots_.Release(*index);
    voices_[*index] = Voice{};
  }
}

void HeadlessAudioDevice::OnDestroySource(AudioSourceId id) {
  for (size_t i = 0; i < slots_.Size(); ++i) {
    if (slots_[i].owner == id) {
      slots_.Release(i);
      voices_[i] = Voice{};
    }
  }
}

bool HeadlessAudioDevice::OnIsPlaying(AudioSourceId id) const { return slots_.FindContinuous(id).has_value(); }

void HeadlessAudioDevice::Start(size_t index, AudioClipPtr clip) {
  voices_[index] = Voice{std::move(clip), 0.0, clock_};
}

void HeadlessAudioDevice::Record(AudioSourceId id, const SourceState& source, const AudioClip& clip, bool oneShot,
                                 float volumeScale) {
  plays_.push_back(PlayRecord{clip.Name(), id, oneShot, volumeScale, source.volume, source.pitch, source.muted,
                              source.loop, clock_});
}

}  // namespace engine
