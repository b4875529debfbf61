#pragma once
// A scene component that owns one source of the runtime's audio device: its
// one-shots overlap, and it has one continuous clip with pitch and mute.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  void SetClip(AudioClipPtr clip);
  void Play();
  void Stop();
  bool IsPlaying() const;
  void SetPitch(float pitch);
  float Pitch() const;
  void SetMute(bool muted);
  bool Mute() const;
  void SetLoop(bool loop);
  void SetVolume(float volume);
  AudioSourceId Id() const { return id_; }

 private:
  AudioDevice* device_;
  AudioSourceId id_;
};

}  // namespace engine
