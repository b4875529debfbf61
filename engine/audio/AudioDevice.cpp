#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"

namespace engine {

AudioSourceId AudioDevice::CreateSource() {
  // Ids count up from 1, leaving 0 to mean no source.
  AudioSourceId id{nextSource_++};
  sources_.emplace(id, SourceState{});
  return id;
}

void AudioDevice::DestroySource(AudioSourceId id) {
  if (!Find(id)) return;
  // The backend drops the source's voices while its state still exists;
  // HeadlessAudioDevice::Update dereferences the state of each busy voice's owner without a null
  // check.
  OnDestroySource(id);
  sources_.erase(id);
}

void AudioDevice::PlayOneShot(AudioSourceId id, const AudioClipPtr& clip, float volumeScale) {
  SourceState* source = Find(id);
  if (!source || !clip || clip->IsEmpty()) return;
  if (!(volumeScale > 0.0f)) volumeScale = 0.0f;  // also catches NaN
  // Only positive infinity gets this far, as the line above already turned negative infinity into
  // 0. A scale of 0 still starts a voice.
  if (std::isinf(volumeScale)) return;
  OnPlayOneShot(id, *source, clip, volumeScale);
}

void AudioDevice::SetClip(AudioSourceId id, AudioClipPtr clip) {
  SourceState* source = Find(id);
  if (!source) return;
  // Stopped before the swap, so the continuous voice does not go on with a clip that the source no
  // longer names.
  OnStop(id);
  source->clip = std::move(clip);
}

void AudioDevice::Play(AudioSourceId id) {
  SourceState* source = Find(id);
  if (!source) return;
  if (!source->clip || source->clip->IsEmpty()) {
    OnStop(id);
    return;
  }
  OnPlay(id, *source);
}

void AudioDevice::Stop(AudioSourceId id) {
  if (Find(id)) OnStop(id);
}

bool AudioDevice::IsPlaying(AudioSourceId id) const { return sources_.contains(id) && OnIsPlaying(id); }

void AudioDevice::SetPitch(AudioSourceId id, float pitch) {
  SourceState* source = Find(id);
  if (!source || !std::isfinite(pitch)) return;
  source->pitch = std::max(pitch, 0.0f);
  OnSourceChanged(id, *source);
}

void AudioDevice::SetMute(AudioSourceId id, bool muted) {
  SourceState* source = Find(id);
  if (!source) return;
  source->muted = muted;
  OnSourceChanged(id, *source);
}

void AudioDevice::SetLoop(AudioSourceId id, bool loop) {
  SourceState* source = Find(id);
  if (!source) return;
  source->loop = loop;
  OnSourceChanged(id, *source);
}

void AudioDevice::SetVolume(AudioSourceId id, float volume) {
  SourceState* source = Find(id);
  if (!source || !std::isfinite(volume)) return;
  source->volume = std::clamp(volume, 0.0f, 1.0f);
  OnSourceChanged(id, *source);
}

const AudioDevice::SourceState* AudioDevice::Source(AudioSourceId id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

void AudioDevice::SetMasterVolume(float volume) {
  if (!std::isfinite(volume)) return;
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  OnMasterVolumeChanged(masterVolume_);
}

AudioDevice::SourceState* AudioDevice::Find(AudioSourceId id) {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless) {
  if (headless) return std::make_unique<HeadlessAudioDevice>();
  return std::make_unique<OpenAlAudioDevice>();
}

}  // namespace engine
