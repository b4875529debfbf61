#pragma once
// The undo button of the top bar: on a level of more than one move it takes
// the last drop back while the spread has not started. The round does the
// taking back; the tiles, tray, move icons, hand and upgrades follow its event.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace game {

class UndoPanel : public engine::Behaviour {
 public:
  // Handed in when the bar is built; the panel sits on an object that stays
  // active and shows or hides the button.
  engine::Button* undoButton = nullptr;
  engine::Graphic* icon = nullptr;  // dimmed with the button

  void Start() override;
  void Update() override;
  void TriggerUndoButton();

  // Whether a press would take a drop back now.
  bool CanUndo() const;
};

}  // namespace game
