#include "game/ui/LosePanel.h"

#include "engine/app/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/board/BlockGrid.h"
#include "game/board/ScoreSequence.h"
#include "game/board/TieWords.h"
#include "game/core/LevelChoice.h"
#include "game/core/LevelManager.h"
#include "game/core/Saturating.h"
#include "game/input/InputPanel.h"

namespace game {

void LosePanel::Awake() { instance = this; }

void LosePanel::Start() {
  if (BlockGrid* grid = BlockGrid::instance.Get()) grid->OnLevelLost.Subscribe(*this, [this] { LoseCase(); });
}

void LosePanel::LoseCase() { StartRoutine(LoseCaseDelay()); }

engine::Routine LosePanel::LoseCaseDelay() {
  int consolation = 0;
  if (LevelManager::instance) {
    LevelManager& lm = *LevelManager::instance;
    // A replay pays only on a win, so losing an old board earns nothing.
    consolation = LevelChoice::Replaying() ? 0 : static_cast<int>(lm.totalScore * ScoreSequence::kConsolationShare);
    lm.SetTotalCoin(Saturating::Add(lm.TotalCoin(), consolation));
  }
  ShowVerdict(consolation);
  co_await engine::WaitForSeconds{kShowDelaySeconds};
  if (InputPanel::instance) InputPanel::instance->Owner().SetActive(false);
  for (engine::GameObject* part : screen) part->SetActive(true);
  if (BlockGrid* grid = BlockGrid::instance.Get()) grid->OnResultCard.Raise();
  AudioManager::Play(AudioClipName::Failure);
}

// The card says how it went: a near miss or a clear loss, who won, and what
// the try still pays.
void LosePanel::ShowVerdict(int consolation) {
  if (consolationText) consolationText->SetText("<sprite=0>" + std::to_string(consolation) + " for trying");
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid || !grid->Round().Result()) return;
  const Resolution& result = *grid->Round().Result();
  BlockType winner = result.Winner();
  // Level with the winner: say it was a tie and why it went the other way, never "0 short".
  if (const std::optional<TieBreak> tie = TieWords::Of(*grid); tie && tie->Involves(BlockType::Player)) {
    if (titleText) titleText->SetText("A TIE!");
    if (messageText) messageText->SetText(TieWords::Lost(*tie) + "<br>Try a different tile!");
    return;
  }
  std::int64_t gap = result.TotalOf(winner) - result.PlayerTotal();
  bool near = gap <= static_cast<std::int64_t>(result.TotalOf(winner) * kNearMissShare);
  std::string name(DisplayName(winner));
  if (titleText) titleText->SetText(near ? "SO CLOSE!" : "OUTWEIGHED");
  if (messageText)
    messageText->SetText(near ? "Only " + std::to_string(gap) + " short of " + name + ".<br>Try a different tile!"
                              : name + " took the board.<br>Try a different tile!");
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
