/*
 * Shows the stored level number once at start and swaps the bar's two state objects when play
 * begins; a retry reloads the active scene and reports the level as finished.
 */
#include "game/core/UpperPanel.h"

#include "engine/app/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"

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
  LevelAnalytics::ReportFinished(engine::Runtime::Get().GetAnalytics(), false, 0.0f, GameManager::Level());
}

}  // namespace game
