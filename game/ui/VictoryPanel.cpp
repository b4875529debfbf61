#include "game/ui/VictoryPanel.h"

#include <algorithm>
#include <memory>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "game/audio/AudioManager.h"
#include "game/board/BlockGrid.h"
#include "game/board/TieWords.h"
#include "game/core/GameManager.h"
#include "game/core/LevelChoice.h"
#include "game/core/LevelManager.h"
#include "game/core/Saturating.h"
#include "game/input/InputPanel.h"
#include "game/rules/LevelStars.h"
#include "game/ui/CashPanel.h"

namespace game {

void VictoryPanel::Awake() { instance = this; }

void VictoryPanel::Start() {
  if (LevelManager::instance) LevelManager::instance->OnVictory.Subscribe(*this, [this] { VictoryCase(); });
}

void VictoryPanel::Update() {
  bool debugKeys = LevelManager::instance && LevelManager::instance->levelAsset->debugKeys;
  if (debugKeys && engine::Input::GetKeyDown(engine::Key::V)) VictoryCase();
}

void VictoryPanel::VictoryCase() { StartRoutine(Opening()); }

engine::Routine VictoryPanel::Opening() {
  co_await engine::WaitForSeconds{kOpenDelaySeconds};
  int score = LevelManager::instance ? LevelManager::instance->totalScore : 0;
  int mapLevel = LevelManager::instance ? LevelManager::instance->MapLevel() : 0;
  stars_ = StarsEarned();
  bestBefore_ = GameManager::BestStars(mapLevel);
  if (LevelChoice::Replaying()) score = LevelChoice::ReplayPay(score, stars_, bestBefore_);
  if (collectCaption)
    collectCaption->SetText(LevelChoice::Replaying() && score == 0 ? "BACK TO MAP"
                                                                   : "COLLECT <sprite=0>" + std::to_string(score));
  ShowVerdict();
  CashTextAnimate(kCountSeconds);
  AudioManager::Play(AudioClipName::LevelComplete);
  if (InputPanel::instance) InputPanel::instance->Owner().SetActive(false);
  if (content) content->SetActive(true);
  if (BlockGrid* grid = BlockGrid::instance.Get()) grid->OnResultCard.Raise();
  ShowStars();
}

// A win on the tie-break says so, and why, so the board's tie never reads as a loss.
void VictoryPanel::ShowVerdict() {
  BlockGrid* grid = BlockGrid::instance.Get();
  const std::optional<TieBreak> tie = grid ? TieWords::Of(*grid) : std::nullopt;
  const bool won = tie && tie->winner.owner == BlockType::Player;
  if (titleText) titleText->SetText(won ? "YOU TAKE THE TIE!" : "LEVEL COMPLETE!");
  if (tieText) tieText->SetText(won ? TieWords::Won(*tie) : "");
}

int VictoryPanel::StarsEarned() const {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!LevelManager::instance || !grid || !grid->Round().Result()) return 1;
  const Resolution& result = *grid->Round().Result();
  return std::max(1, LevelStars::Stars(result.PlayerWins(), result.Margin(), LevelManager::instance->StarMargins()));
}

void VictoryPanel::ShowStars() {
  int level = LevelManager::instance ? LevelManager::instance->MapLevel() : 0;
  if (earnedStars) earnedStars->PopIn(stars_, kStarsDelaySeconds);
  if (bestStars) bestStars->Show(std::max(bestBefore_, stars_));
  if (bestCaption) bestCaption->SetText(stars_ > bestBefore_ && level > 0 ? "NEW BEST!" : "BEST");
}

void VictoryPanel::CashTextAnimate(float duration) {
  if (!scoreText || !LevelManager::instance) return;
  engine::Transform& t = scoreText->GetTransform();
  engine::Scale(t, kPulseScale, kPulseSeconds).OnComplete([&t] { engine::Scale(t, 1.0f, kPulseBackSeconds); });
  int score = LevelManager::instance->totalScore;
  auto counter = std::make_shared<int>(score);
  engine::Text* label = scoreText;
  engine::Tweens()
      .To([counter] { return *counter; },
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
  int mapLevel = LevelManager::instance ? LevelManager::instance->MapLevel() : 0;
  if (LevelChoice::Replaying()) {
    const int pay = LevelChoice::ReplayPay(score, stars_, bestBefore_);
    GameManager::SetReplayWin(Saturating::Add(GameManager::TotalCoin(), pay), mapLevel, stars_);
    // Back to the map, over the current level: one press replays again, closing it plays on.
    LevelChoice::ChooseCurrent();
    LevelChoice::OpenMapNext();
  } else {
    GameManager::SetWinProgress(Saturating::Add(GameManager::TotalCoin(), score),
                                Saturating::Add(GameManager::Level(), 1), 0, mapLevel, stars_);
  }
  if (CashPanel::instance && scoreText) CashPanel::instance->SendImage(scoreText->Owner(), kCoinCount);
  StartRoutine(Delay());
}

engine::Routine VictoryPanel::Delay() {
  co_await engine::WaitForSeconds{kReloadDelaySeconds};
  engine::LoadScene(engine::ActiveSceneIndex());
}

}  // namespace game
