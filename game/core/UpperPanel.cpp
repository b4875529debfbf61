#include "game/core/UpperPanel.h"

#include "engine/app/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {
void UpperPanel::Start() {
  if (levelLabel) levelLabel->SetText("Level " + std::to_string(GameManager::Level()));
}

void UpperPanel::ShowInPlay() {
  if (inPlay) inPlay->SetActive(true);
  if (beforeStart) beforeStart->SetActive(false);
}

void UpperPanel::RetryButtonHandleEvent() {
  engine::LoadScene(engine::ActiveSceneIndex());
  engine::Runtime::Get().GetAnalytics().LevelFinished(false, 0.0f, GameManager::Level());
}

}  // namespace game
