#include "game/ui/VictoryPanel.h"

#include <memory>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/input/InputPanel.h"
#include "game/ui/CashPanel.h"

namespace game {
namespace {
constexpr int kButtonChild = 2;
constexpr int kScoreChild = 3;
}  // namespace

void VictoryPanel::Awake() {
  instance = this;
  engine::Transform& t = GetTransform();
  if (t.ChildCount() == 0) return;
  engine::Transform& content = t.GetChild(0);
  if (content.ChildCount() > kButtonChild)
    nextButton = content.GetChild(kButtonChild).Owner().GetComponentInChildren<engine::Button>(true);
  if (content.ChildCount() > kScoreChild)
    scoreText = content.GetChild(kScoreChild).Owner().GetComponentInChildren<engine::Text>(true);
}

void VictoryPanel::Update() {
  if (engine::Input::GetKeyDown(engine::Key::V)) VictoryCase();
}

void VictoryPanel::VictoryCase() { StartRoutine(Opening()); }

engine::Routine VictoryPanel::Opening() {
  co_await engine::WaitForSeconds{kOpenDelaySeconds};
  CashTextAnimate(kCountSeconds);
  AudioManager::Play(AudioClipName::LevelComplete);
  if (InputPanel::instance) InputPanel::instance->Owner().SetActive(false);
  if (GetTransform().ChildCount() > 0) GetTransform().GetChild(0).Owner().SetActive(true);
}

void VictoryPanel::CashTextAnimate(float duration) {
  if (!scoreText || !LevelManager::instance) return;
  engine::Transform& t = scoreText->GetTransform();
  engine::Scale(t, kPulseScale, kPulseSeconds).OnComplete([&t] { engine::Scale(t, 1.0f, kPulseBackSeconds); });
  int score = LevelManager::instance->totalScore;
  auto counter = std::make_shared<int>(score);
  engine::Text* label = scoreText;
  engine::Tweens().To([counter] { return *counter; },
            [counter, label](int v) {
              *counter = v;
              label->SetText(std::to_string(v));
            },
            score, duration)
      .SetTarget(t.Owner().Id());
}

void VictoryPanel::CompleteButtonsHandleWithAdd() {
  if (nextButton && !nextButton->Interactable()) return;  // one press pays once
  int score = LevelManager::instance ? LevelManager::instance->totalScore : 0;
  if (nextButton) nextButton->SetInteractable(false);
  GameManager::SetWinProgress(GameManager::TotalCoin() + score, GameManager::Level() + 1, 0);
  if (CashPanel::instance && scoreText) CashPanel::instance->SendImage(scoreText->Owner(), kCoinCount);
  StartRoutine(Delay());
}

engine::Routine VictoryPanel::Delay() {
  co_await engine::WaitForSeconds{kReloadDelaySeconds};
  engine::LoadScene(engine::ActiveSceneIndex());
}

}  // namespace game
