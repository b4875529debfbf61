#include "engine/audio/AudioSource.h"

#include <stdexcept>

namespace engine {
namespace {

AudioDevice& RunningDevice() {
  AudioDevice* device = AudioDevice::Current();
  if (!device) throw std::logic_error("an AudioSource needs a running Runtime's audio device");
  return *device;
}

}  // namespace

// device_ is declared before id_, so it is set by the time CreateSource is called. Without a
// current device the constructor throws std::logic_error.
AudioSource::AudioSource() : device_(&RunningDevice()), id_(device_->CreateSource()) {}

AudioSource::~AudioSource() {
  // The runtime destroys its world before its device, so the device is
  // still there unless the source outlived its run.
  if (AudioDevice::Current() == device_) device_->DestroySource(id_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  device_->PlayOneShot(id_, clip, volumeScale);
}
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
