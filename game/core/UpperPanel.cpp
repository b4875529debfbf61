#include "game/core/UpperPanel.h"

#include "engine/app/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"

namespace game {
std::string UpperPanel::LevelLine(int level) {
  switch (level) {
    case 1: return "Cubes spread and gain 1 a step.";
    case 2: return "Each step away weighs 1 more: find room.";
    case 3: return "Floods stop where colours meet.";
    default: return "Heaviest colour wins!";
  }
}

void UpperPanel::Start() {
  if (levelLabel) levelLabel->SetText("Level " + std::to_string(GameManager::Level()));
  if (levelLine) levelLine->SetText(LevelLine(GameManager::Level()));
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
