#pragma once
// The sound table and the one source every effect plays on, as overlapping
// one-shots at the sound switch's volume. Static: the table outlives scene loads.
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
  static inline std::map<AudioClipName, engine::AudioClipPtr> audioClips;

  static void Initialize(engine::AudioSource& source);
  static void Play(AudioClipName name);
  static void ClearSound();
};

}  // namespace game
