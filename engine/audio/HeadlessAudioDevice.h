#pragma once
// An audio device that plays nothing and records every sound started, for tests
// and for running without sound hardware. Voices run on a clock the caller sets,
// so a non-looping sound ends once its clip's length (at its pitch) has passed.
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PlayRecord.h"
#include "engine/audio/VoiceSlots.h"

namespace engine {

class HeadlessAudioDevice : public AudioDevice {
 public:
  HeadlessAudioDevice();

  // Seconds; stamps new plays and is what Update() advances voices by.
  void SetClock(double seconds) { clock_ = seconds; }
  double Clock() const { return clock_; }

  const std::vector<PlayRecord>& Plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }

  void Update() override;
  bool IsSilent() const override { return false; }
  size_t ActiveVoiceCount() const override { return slots_.BusyCount(); }

 protected:
  void OnPlayOneShot(AudioSourceId id, const SourceState& source, const AudioClipPtr& clip, float volumeScale) override;
  void OnPlay(AudioSourceId id, const SourceState& source) override;
  void OnStop(AudioSourceId id) override;
  void OnSourceChanged(AudioSourceId, const SourceState&) override {}
  void OnDestroySource(AudioSourceId id) override;
  bool OnIsPlaying(AudioSourceId id) const override;
  void OnMasterVolumeChanged(float) override {}

 private:
  struct Voice {
    AudioClipPtr clip;
    double position = 0.0;    // seconds into the clip
    double advancedTo = 0.0;  // the clock when position was last brought up to date
  };

  void Start(size_t index, AudioClipPtr clip);
  void Record(AudioSourceId id, const SourceState& source, const AudioClip& clip, bool oneShot, float volumeScale);

  VoiceSlots slots_;
  std::vector<Voice> voices_;
  std::vector<PlayRecord> plays_;
  double clock_ = 0.0;
};

}  // namespace engine
