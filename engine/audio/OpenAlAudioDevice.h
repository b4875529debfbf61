#pragma once
// The audio device that plays through OpenAL Soft: a pool of OpenAL sources as
// voices and one uploaded buffer per clip, owned by this object. Without an
// output device it logs one line and runs silent, every call a no-op. OpenAL's
// current context is process-wide, so only one of these can be live at a time;
// a second one runs silent.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlAudioDevice : public AudioDevice {
 public:
  // An empty name opens the system's default output.
  explicit OpenAlAudioDevice(const std::string& deviceName = {});
  ~OpenAlAudioDevice() override;

  // The name OpenAL reports for the open device; empty when silent.
  const std::string& DeviceName() const;
  // Clips whose buffer is on the device (freed once the clip is gone and idle).
  size_t CachedClipCount() const;

  void Update() override;
  bool IsSilent() const override;
  size_t ActiveVoiceCount() const override;

 protected:
  void OnPlayOneShot(AudioSourceId id, const SourceState& source, const AudioClipPtr& clip, float volumeScale) override;
  void OnPlay(AudioSourceId id, const SourceState& source) override;
  void OnStop(AudioSourceId id) override;
  void OnSourceChanged(AudioSourceId id, const SourceState& source) override;
  void OnDestroySource(AudioSourceId id) override;
  bool OnIsPlaying(AudioSourceId id) const override;
  void OnMasterVolumeChanged(float volume) override;

 private:
  // Empty on success, otherwise why the device runs silent.
  std::string Open(const std::string& deviceName);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
