#include "game/core/UpperPanel.h"

#include "engine/app/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"

namespace game {
namespace {
constexpr int kLevelLabelChild = 2;
}

void UpperPanel::Start() {
  engine::Transform& t = GetTransform();
  if (t.ChildCount() <= kLevelLabelChild) return;
  if (auto* label = t.GetChild(kLevelLabelChild).Owner().GetComponentInChildren<engine::Text>(true))
    label->SetText("Level " + std::to_string(GameManager::Level()));
}

void UpperPanel::RetryButtonHandleEvent() {
  engine::LoadScene(engine::ActiveSceneIndex());
  LevelAnalytics::ReportFinished(engine::Runtime::Get().GetAnalytics(), false, 0.0f, GameManager::Level());
}

}  // namespace game
