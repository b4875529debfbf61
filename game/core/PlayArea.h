#pragma once
// The "tap to play" layer of the game scene: its GameStart switches the game
// to play on the first tap and hides itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class PlayArea : public engine::Behaviour {
 public:
  static inline engine::Ref<PlayArea> instance;

  void Awake() override { instance = this; }
  void GameStart();
};

}  // namespace game
