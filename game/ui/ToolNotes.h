#pragma once
// The first-time notes on the hint and undo buttons: a short line beside the
// button the first time it can be pressed, in the tutorial's words and look,
// gone after a few seconds or at the next drag. Each note is shown once per
// player (a bit in the stored progress).
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class ToolNotes : public engine::Behaviour {
 public:
  static constexpr int kHintNote = 1;
  static constexpr int kUndoNote = 2;
  static constexpr float kShowSeconds = 4.0f;  // unscaled: the slow motion must not stretch it

  // Handed in when the bar is built.
  engine::GameObject* note = nullptr;
  engine::Text* noteText = nullptr;
  engine::Button* hintButton = nullptr;
  engine::Button* undoButton = nullptr;

  void Start() override;
  void Update() override;

 private:
  void Show(int which, const char* text);
  void Hide();

  double shownAt_ = -1;
};

}  // namespace game
