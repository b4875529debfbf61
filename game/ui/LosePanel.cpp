#include "game/ui/LosePanel.h"

#include "engine/app/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelManager.h"
#include "game/input/InputPanel.h"

namespace game {

void LosePanel::Awake() {
  instance = this;
  if (GetTransform().ChildCount() > 2) button = GetTransform().GetChild(2).Owner().GetComponentInChildren<engine::Button>(true);
}

void LosePanel::LoseCase() { StartRoutine(LoseCaseDelay()); }

engine::Routine LosePanel::LoseCaseDelay() {
  if (LevelManager::instance) {
    LevelManager& lm = *LevelManager::instance;
    lm.SetTotalCoin(lm.TotalCoin() + static_cast<int>(lm.totalScore * kConsolationShare));
  }
  co_await engine::WaitForSeconds{kShowDelaySeconds};
  if (InputPanel::instance) InputPanel::instance->Owner().SetActive(false);
  for (int i = 0; i < 3 && i < GetTransform().ChildCount(); ++i) GetTransform().GetChild(i).Owner().SetActive(true);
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
