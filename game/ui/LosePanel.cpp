#include "game/ui/LosePanel.h"

#include "engine/app/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/board/BlockGrid.h"
#include "game/core/LevelManager.h"
#include "game/input/InputPanel.h"

namespace game {

void LosePanel::Awake() { instance = this; }

void LosePanel::Start() {
  if (BlockGrid* grid = BlockGrid::instance.Get()) grid->OnLevelLost.Subscribe(*this, [this] { LoseCase(); });
}

void LosePanel::LoseCase() { StartRoutine(LoseCaseDelay()); }

engine::Routine LosePanel::LoseCaseDelay() {
  if (LevelManager::instance) {
    LevelManager& lm = *LevelManager::instance;
    lm.SetTotalCoin(lm.TotalCoin() + static_cast<int>(lm.totalScore * kConsolationShare));
  }
  co_await engine::WaitForSeconds{kShowDelaySeconds};
  if (InputPanel::instance) InputPanel::instance->Owner().SetActive(false);
  for (engine::GameObject* part : screen) part->SetActive(true);
  AudioManager::Play(AudioClipName::Failure);
}

void LosePanel::CompleteButtonsHandle() {
  // The button is switched off by the first press, so one press reloads once.
  if (button && !button->Interactable()) return;
  StartRoutine(DelayForBuild2());
  if (button) button->SetInteractable(false);
}

engine::Routine LosePanel::DelayForBuild2() {
  co_await engine::WaitForSeconds{kReloadDelaySeconds};
  engine::LoadScene(engine::ActiveSceneIndex());
}

}  // namespace game
