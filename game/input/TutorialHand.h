#pragma once
// Marks the tutorial hand's object; the board drives the hand itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class TutorialHand : public engine::Behaviour {
 public:
  static inline engine::Ref<TutorialHand> instance;
  void Awake() override { instance = this; }
};

}  // namespace game
