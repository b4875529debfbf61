#pragma once
// The sound table and the one source every effect plays on, as overlapping
// one-shots at the sound switch's volume. The table belongs to the run (kept
// in its resources), so it outlives scene loads and goes with the Runtime.
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioClipName.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioManager {
 public:
  static inline engine::Ref<engine::AudioSource> audioSource;

  // The run's loaded clips; empty until a holder initializes it.
  static std::map<AudioClipName, engine::AudioClipPtr>& AudioClips();

  static void Initialize(engine::AudioSource& source);
  static void Play(AudioClipName name);
  static void ClearSound();
};

}  // namespace game
