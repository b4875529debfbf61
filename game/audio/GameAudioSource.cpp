/*
 * The first instance to wake adds the source and hands it to AudioManager; a later one destroys
 * its own object and returns before that.
 */
#include "game/audio/GameAudioSource.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"

namespace game {

void GameAudioSource::Awake() {
  if (instance) {
    engine::Destroy(Owner());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(Owner());
  audioSource = &Owner().AddComponent<engine::AudioSource>();
  AudioManager::Initialize(*audioSource);
}

}  // namespace game
