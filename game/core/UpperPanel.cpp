#include "game/core/UpperPanel.h"

#include "engine/app/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/LevelChoice.h"
#include "game/core/LevelManager.h"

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
  // The level manager has built the level (and settled any replay) by now.
  const int shown = LevelChoice::Replaying() ? LevelChoice::Replay() : GameManager::Level();
  if (levelLabel) levelLabel->SetText((LevelChoice::Replaying() ? "Replay " : "Level ") + std::to_string(shown));
  if (levelLine) levelLine->SetText(LevelLine(shown));
}

void UpperPanel::ShowInPlay() {
  if (inPlay) inPlay->SetActive(true);
  if (beforeStart) beforeStart->SetActive(false);
}

void UpperPanel::RetryButtonHandleEvent() {
  engine::LoadScene(engine::ActiveSceneIndex());
  const int level = LevelManager::instance ? LevelManager::instance->PlayingLevel() : GameManager::Level();
  LevelAnalytics::ReportFinished(engine::Runtime::Get().GetAnalytics(), false, 0.0f, level);
}

}  // namespace game
