#pragma once
// The top bar: the level label (child 2), the row of move icons, the retry
// button, and the two states switched at the game start (child 1 before it,
// child 0 after).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class UpperPanel : public engine::Behaviour {
 public:
  static inline engine::Ref<UpperPanel> instance;

  engine::GameObject* movementPanel = nullptr;

  void Awake() override { instance = this; }
  void Start() override;
  void RetryButtonHandleEvent();
};

}  // namespace game
