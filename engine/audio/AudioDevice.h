#pragma once
// The engine's audio service: logical sources that play clips as overlapping
// one-shots or as one continuous (optionally looping) sound, over a backend.
// The device owns its sources and voices; clips are shared with the caller and
// kept alive while they play. Main thread only.
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSourceId.h"

namespace engine {

class AudioDevice {
 public:
  // The device of the running Runtime, which the scene's audio sources play
  // on; null between runs. Process-wide like the sound hardware (and OpenAL's
  // context) behind it; the Runtime sets it for its whole life.
  static AudioDevice* Current() { return current_; }
  static void SetCurrent(AudioDevice* device) { current_ = device; }

  // What a source plays with; read back through Source() for tests and tools.
  struct SourceState {
    AudioClipPtr clip;    // what Play() plays
    float volume = 1.0f;  // 0..1, multiplies one-shots too
    float pitch = 1.0f;   // speed and pitch together, of one-shots too
    bool muted = false;   // silences the source's one-shots too
    bool loop = false;    // Play() repeats until Stop()
  };

  // Voices shared by every source; when all are busy the oldest one-shot is cut.
  static constexpr size_t kMaxVoices = 32;

  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioSourceId CreateSource();
  // Stops everything the source is playing. Unknown ids are ignored here and in
  // every call below.
  void DestroySource(AudioSourceId id);

  // Plays `clip` once, over whatever the source already plays. A null or empty
  // clip plays nothing. Volume scales below 0 count as 0.
  void PlayOneShot(AudioSourceId id, const AudioClipPtr& clip, float volumeScale = 1.0f);

  // Changing the clip stops the continuous sound.
  void SetClip(AudioSourceId id, AudioClipPtr clip);
  // Starts the clip from its beginning (again, if already playing). Without a
  // clip, or with an empty one, nothing plays.
  void Play(AudioSourceId id);
  // Stops the continuous sound; one-shots play out.
  void Stop(AudioSourceId id);
  // True while the continuous sound plays; one-shots do not count.
  bool IsPlaying(AudioSourceId id) const;

  // Non-finite values are ignored; negative pitch or volume counts as 0 and
  // volume above 1 as 1. Each applies at once to what the source is playing.
  void SetPitch(AudioSourceId id, float pitch);
  void SetMute(AudioSourceId id, bool muted);
  void SetLoop(AudioSourceId id, bool loop);
  void SetVolume(AudioSourceId id, float volume);
  // Null for an unknown id.
  const SourceState* Source(AudioSourceId id) const;

  // 0..1 over everything the device plays.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }

  // Once per frame: frees the voices whose sound has ended.
  virtual void Update() = 0;
  // True when every call is dropped because there is no output device.
  virtual bool IsSilent() const = 0;
  virtual size_t ActiveVoiceCount() const = 0;

 protected:
  AudioDevice() = default;

  // Backends see only valid sources, non-empty clips and sane numbers.
  virtual void OnPlayOneShot(AudioSourceId id, const SourceState& source, const AudioClipPtr& clip,
                             float volumeScale) = 0;
  virtual void OnPlay(AudioSourceId id, const SourceState& source) = 0;
  virtual void OnStop(AudioSourceId id) = 0;
  virtual void OnSourceChanged(AudioSourceId id, const SourceState& source) = 0;
  virtual void OnDestroySource(AudioSourceId id) = 0;
  virtual bool OnIsPlaying(AudioSourceId id) const = 0;
  virtual void OnMasterVolumeChanged(float volume) = 0;

 private:
  SourceState* Find(AudioSourceId id);

  static inline AudioDevice* current_ = nullptr;
  std::unordered_map<AudioSourceId, SourceState> sources_;
  uint32_t nextSource_ = 1;
  float masterVolume_ = 1.0f;
};

// The OpenAL device on the default output, or the recording HeadlessAudioDevice.
std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless);

}  // namespace engine
