#include "game/ui/ToolNotes.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/board/BlockGrid.h"
#include "game/core/GameManager.h"
#include "game/input/StartingDragArea.h"

namespace game {

void ToolNotes::Start() {
  if (note) note->SetActive(false);
  if (BlockGrid* grid = BlockGrid::instance.Get())
    if (StartingDragArea* tray = grid->startingDragArea) tray->OnDragStarted.Subscribe(*this, [this] { Hide(); });
}

void ToolNotes::Update() {
  if (!note) return;
  if (shownAt_ >= 0 && engine::Time::UnscaledNow() - shownAt_ > kShowSeconds) Hide();
  if (shownAt_ >= 0) return;
  const int seen = GameManager::ToolNotes();
  // The hint's note when its button first appears (greyed or not), undo's
  // when there is first a drop to take back.
  auto shown = [](const engine::Button* b) { return b && b->Owner().ActiveInHierarchy(); };
  if (!(seen & kHintNote) && shown(hintButton))
    Show(kHintNote, "Stuck? <size=40>HINT</size> marks the<br>best tile for your next cube");
  else if (!(seen & kUndoNote) && shown(undoButton) && undoButton->Interactable())
    Show(kUndoNote, "Wrong tile? <size=40>UNDO</size> takes<br>your last cube back");
}

void ToolNotes::Show(int which, const char* text) {
  // Stored when shown: a note the player has seen is not shown again, even after a crash.
  GameManager::SetToolNotes(GameManager::ToolNotes() | which);
  if (noteText) noteText->SetText(text);
  note->SetActive(true);
  shownAt_ = engine::Time::UnscaledNow();
}

void ToolNotes::Hide() {
  if (note) note->SetActive(false);
  shownAt_ = -1;
}

}  // namespace game
