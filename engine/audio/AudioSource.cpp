#include "engine/audio/AudioSource.h"

#include "engine/app/Runtime.h"

namespace engine {

AudioSource::AudioSource() : device_(&Runtime::Get().Audio()), id_(device_->CreateSource()) {}

AudioSource::~AudioSource() {
  // The runtime outlives its world, so the device is still there.
  if (Runtime::Exists()) device_->DestroySource(id_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) { device_->PlayOneShot(id_, clip, volumeScale); }
void AudioSource::SetClip(AudioClipPtr clip) { device_->SetClip(id_, std::move(clip)); }
void AudioSource::Play() { device_->Play(id_); }
void AudioSource::Stop() { device_->Stop(id_); }
bool AudioSource::IsPlaying() const { return device_->IsPlaying(id_); }
void AudioSource::SetPitch(float pitch) { device_->SetPitch(id_, pitch); }
float AudioSource::Pitch() const {
  const auto* s = device_->Source(id_);
  return s ? s->pitch : 1.0f;
}
void AudioSource::SetMute(bool muted) { device_->SetMute(id_, muted); }
bool AudioSource::Mute() const {
  const auto* s = device_->Source(id_);
  return s && s->muted;
}
void AudioSource::SetLoop(bool loop) { device_->SetLoop(id_, loop); }
void AudioSource::SetVolume(float volume) { device_->SetVolume(id_, volume); }

}  // namespace engine
