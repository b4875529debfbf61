#pragma once
// A short line at the top of the screen that tells the player what the saves
// could not do ("Progress could not be saved: the disk is full"), one message
// at a time, each for a few seconds. Nothing is shown while all is well.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class SaveNotice : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 5.0f;

  // Handed in when the screen is built.
  engine::GameObject* panel = nullptr;
  engine::Text* label = nullptr;

  void Start() override;

 private:
  void ShowNext();
  engine::Routine Showing();

  bool showing_ = false;
};

}  // namespace game
