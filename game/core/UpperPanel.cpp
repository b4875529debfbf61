#include "game/core/UpperPanel.h"

#include "engine/app/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/LevelChoice.h"

namespace game {
void UpperPanel::Start() {
  // The level manager has built the level (and settled any replay) by now.
  if (!levelLabel) return;
  if (LevelChoice::Replaying())
    levelLabel->SetText("Replay " + std::to_string(LevelChoice::Replay()));
  else
    levelLabel->SetText("Level " + std::to_string(GameManager::Level()));
}

void UpperPanel::ShowInPlay() {
  if (inPlay) inPlay->SetActive(true);
  if (beforeStart) beforeStart->SetActive(false);
}

void UpperPanel::RetryButtonHandleEvent() {
  engine::LoadScene(engine::ActiveSceneIndex());
  LevelAnalytics::ReportFinished(engine::Runtime::Get().GetAnalytics(), false, 0.0f, GameManager::Level());
}

}  // namespace game
