#pragma once
// Holds the source all sound effects play on and loads the sound table once
// per run; it survives scene loads and later copies remove themselves.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class GameAudioSource : public engine::Behaviour {
 public:
  engine::AudioSource* audioSource = nullptr;
  void Awake() override;

 private:
  static inline engine::Ref<GameAudioSource> instance;
};

}  // namespace game
