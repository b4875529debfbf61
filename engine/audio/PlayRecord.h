#pragma once
// One sound started on a HeadlessAudioDevice, as the source stood at that moment.
#include <string>

#include "engine/audio/AudioSourceId.h"

namespace engine {

struct PlayRecord {
  std::string clipName;
  AudioSourceId source;
  bool oneShot = true;       // false for the source's continuous Play()
  float volumeScale = 1.0f;  // the one-shot's own scale; 1 for Play()
  float volume = 1.0f;       // the source's volume
  float pitch = 1.0f;
  bool muted = false;
  bool loop = false;  // only meaningful for Play()
  double time = 0.0;  // the device clock when it started
};

}  // namespace engine
