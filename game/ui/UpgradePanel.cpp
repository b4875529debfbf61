#include "game/ui/UpgradePanel.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/board/BlockGrid.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/input/StartingDragArea.h"

namespace game {

void UpgradePanel::Awake() {
  instance = this;
  addWeightIndex = 0;
  addCubeIndex = 0;
}

void UpgradePanel::Start() {
  if (LevelManager::instance)
    LevelManager::instance->OnTotalCoinChange.Subscribe(*this, [this] { ButtonControlsForTotalCoin(); });
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  grid->OnUpgradeCheck.Subscribe(*this, [this] { ButtonControlsForTotalCoin(); });
  grid->Round().OnTakenBack.Subscribe(*this, [this, grid](int, int, int) {
    if (grid->Round().Placements().empty()) RestoreUpgradeButtons();
  });
  if (StartingDragArea* tray = grid->startingDragArea) {
    tray->OnDragStarted.Subscribe(*this, [this] { InteractablesButtons(false); });
    tray->OnDragReleased.Subscribe(*this, [this] { ButtonControlsForTotalCoin(); });
    tray->OnCubeDropped.Subscribe(*this, [this] { DisableUpgradeButtons(); });
  }
}

void UpgradePanel::SetButton(engine::Button* button, bool interactable, const engine::Sprite* sprite) {
  if (!button) return;
  button->SetInteractable(interactable);
  if (button->targetGraphic && sprite) button->targetGraphic->sprite = sprite;
}

void UpgradePanel::AddWeightControl() {
  if (!BlockGrid::instance) return;
  std::vector<int> values = BlockGrid::instance->startingBlockValue;
  if (!values.empty()) {
    int largest = std::max(0, *std::max_element(values.begin(), values.end()));
    // A largest weight of 10 may still be raised; 11 shows MAX. An empty list skips this check and
    // goes on to the price.
    if (largest > kWeightLimit) {
      SetButton(addWeightButton, false, fullBG);
      if (addWeightText) addWeightText->SetText("MAX");
      return;
    }
  }
  int price = AddWeightCost(addWeightIndex);
  if (addWeightText) addWeightText->SetText("<sprite=0>" + std::to_string(price));
  // The balance must exceed the price: with exactly 100 coins, an upgrade priced at 100 stays
  // disabled.
  bool affordable = GameManager::TotalCoin() > price;
  SetButton(addWeightButton, affordable, affordable ? availableBG : disableBG);
}

void UpgradePanel::AddCubeControl() {
  if (!BlockGrid::instance) return;
  // A level without a starting weight for the next slot cannot fill one more
  // cube, so selling the move would charge for nothing.
  const BlockGrid& grid = *BlockGrid::instance;
  int moves = grid.Round().movementCount;
  // With two moves and only two starting weights this shows MAX, although the move limit is three.
  if (moves >= kMoveLimit || static_cast<int>(grid.startingBlockValue.size()) <= moves) {
    SetButton(addCubeButton, false, fullBG);
    if (addCubeText) addCubeText->SetText("MAX");
    return;
  }
  int price = AddCubeCost(addCubeIndex);
  if (addCubeText) addCubeText->SetText("<sprite=0>" + std::to_string(price));
  bool affordable = GameManager::TotalCoin() > price;
  SetButton(addCubeButton, affordable, affordable ? availableBG : disableBG);
}

void UpgradePanel::ButtonControlsForTotalCoin() {
  AddCubeControl();
  AddWeightControl();
}

void UpgradePanel::TriggerAddWeightButton() {
  engine::Log::Info("TriggerAddWeightButton ");
  const int price = AddWeightCost(addWeightIndex);
  addWeightIndex += 1;
  if (BlockGrid::instance) BlockGrid::instance->IncreaseStartingBlockValue();
  if (LevelManager::instance) LevelManager::instance->SetTotalCoin(Saturating::Add(GameManager::TotalCoin(), -price));
  AudioManager::Play(AudioClipName::UpgradeButton);
}

void UpgradePanel::TriggerAddCubeButton() {
  engine::Log::Info("TriggerAddCubeButton ");
  const int price = AddCubeCost(addCubeIndex);
  addCubeIndex += 1;
  if (BlockGrid::instance) BlockGrid::instance->IncreaseCubeNumber();
  if (LevelManager::instance) LevelManager::instance->SetTotalCoin(Saturating::Add(GameManager::TotalCoin(), -price));
  AudioManager::Play(AudioClipName::UpgradeButton);
}

void UpgradePanel::InteractablesButtons(bool active) {
  if (addWeightButton) addWeightButton->SetInteractable(active);
  if (addCubeButton) addCubeButton->SetInteractable(active);
}

void UpgradePanel::DisableUpgradeButtons() {
  InteractablesButtons(false);
  if (shownColours_.empty())
    for (engine::Graphic* g : fadeGraphics) shownColours_.push_back(g ? g->color : glm::vec4(1.0f));
  engine::Tween last;
  for (engine::Graphic* g : fadeGraphics) {
    if (!g) continue;
    last = engine::Tweens()
               .ToAlpha([g] { return g->color; }, [g](glm::vec4 c) { g->color = c; }, 0.0f, kFadeSeconds)
               .SetTarget(g->Owner().Id());
  }
  engine::GameObject* root = bg;
  if (!root) return;
  if (last.IsActive())
    last.OnComplete([root] { root->SetActive(false); });
  else
    root->SetActive(false);
}

void UpgradePanel::RestoreUpgradeButtons() {
  for (size_t i = 0; i < fadeGraphics.size() && i < shownColours_.size(); ++i) {
    engine::Graphic* g = fadeGraphics[i];
    if (!g) continue;
    // Killed without completing: the fade's end would switch the panel off.
    engine::Tweens().KillTweensOf(g->Owner().Id(), false);
    g->color = shownColours_[i];
  }
  if (bg) bg->SetActive(true);
  ButtonControlsForTotalCoin();
}

}  // namespace game
