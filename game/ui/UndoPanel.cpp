#include "game/ui/UndoPanel.h"

#include "game/audio/AudioManager.h"
#include "game/board/BlockGrid.h"
#include "game/core/LevelManager.h"

namespace game {
namespace {
constexpr float kDimmedAlpha = 0.35f;
}  // namespace

void UndoPanel::Start() { Update(); }

bool UndoPanel::CanUndo() const {
  const BlockGrid* grid = BlockGrid::instance.Get();
  return grid && LevelManager::gamestate == GameState::Normal && grid->Round().CanTakeBack();
}

void UndoPanel::Update() {
  if (!undoButton) return;
  const BlockGrid* grid = BlockGrid::instance.Get();
  // Shown from the first tap on a level of more than one move (the extra-move
  // upgrade can make one), until the spread starts: a one-move level never
  // has a drop to take back.
  const bool shown = grid && LevelManager::gamestate == GameState::Normal && grid->Round().movementCountUsed >= 2 &&
                     grid->Round().CurrentPhase() == LevelRound::Phase::Placing;
  if (undoButton->Owner().ActiveSelf() != shown) undoButton->Owner().SetActive(shown);
  const bool can = CanUndo();
  if (undoButton->Interactable() != can) undoButton->SetInteractable(can);
  if (const float alpha = can ? 1.0f : kDimmedAlpha; icon && icon->color.a != alpha) icon->color.a = alpha;
}

void UndoPanel::TriggerUndoButton() {
  // Checked again at the press: the spread may have started this frame.
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!CanUndo() || !grid->Round().TakeBack()) return;
  AudioManager::Play(AudioClipName::UpgradeButton);
}

}  // namespace game
