#include "game/ui/HintPanel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/board/CubeLook.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/input/StartingDragArea.h"
#include "game/rules/HintSearch.h"

namespace game {
namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kDimmedAlpha = 0.35f;

StartingDragArea* Tray() {
  BlockGrid* grid = BlockGrid::instance.Get();
  return grid ? grid->startingDragArea : nullptr;
}
}  // namespace

HintPanel::HintPanel() = default;
HintPanel::~HintPanel() = default;

int HintPanel::Price() const {
  const BlockGrid* grid = BlockGrid::instance.Get();
  return grid && grid->Asset() ? grid->Asset()->hintPrice : LevelAssetConfig::kDefaultHintPrice;
}

bool HintPanel::Affordable() const { return GameManager::TotalCoin() > Price(); }

bool HintPanel::CanHint() const {
  const BlockGrid* grid = BlockGrid::instance.Get();
  const StartingDragArea* tray = Tray();
  return grid && tray && LevelManager::gamestate == GameState::Normal &&
         grid->Round().CurrentPhase() == LevelRound::Phase::Placing && grid->Round().movementCount > 0 &&
         tray->NextCube() && !owed_;
}

HintPanel::Inputs HintPanel::Current() const {
  Inputs in;
  const BlockGrid* grid = BlockGrid::instance.Get();
  if (grid) in.placements = static_cast<int>(grid->Round().Placements().size());
  if (const StartingDragArea* tray = Tray()) in.weights = tray->TrayWeights();
  // Only as many cubes as moves are left can still be dropped.
  if (grid && static_cast<int>(in.weights.size()) > grid->Round().movementCount)
    in.weights.resize(static_cast<size_t>(std::max(grid->Round().movementCount, 0)));
  return in;
}

void HintPanel::Start() {
  if (marker) marker->SetActive(false);
  Update();
}

void HintPanel::TriggerHintButton() {
  // Checked again at the press: the coins or the board may have changed since the button was drawn.
  if (!CanHint() || !Affordable() || !LevelManager::instance) return;
  LevelManager::instance->SetTotalCoin(GameManager::TotalCoin() - Price());
  owed_ = true;
  shownOnce_ = false;
  AudioManager::Play(AudioClipName::UpgradeButton);
  StartSearch();
}

void HintPanel::StartSearch() {
  HideMarker();
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  searched_ = Current();
  search_ = std::make_unique<HintSearch>(grid->Round().State(), searched_.weights);
}

void HintPanel::Settle() {
  BlockGrid* grid = BlockGrid::instance.Get();
  StartingDragArea* tray = Tray();
  const bool placing = grid && grid->Round().CurrentPhase() == LevelRound::Phase::Placing;
  if (!placing || !tray || !tray->NextCube()) {
    // Nothing left to hint at.
    PayBackUnshown();
    search_.reset();
    HideMarker();
    return;
  }
  if (!tile_) return;
  // The hinted cube left the tray: it was dropped, and the hint is used.
  engine::GameObject* cube = hintedCube_.Get();
  if (!cube || !tray->InTray(*cube)) {
    owed_ = false;
    HideMarker();
    return;
  }
  // Any other change (another cube dropped, a drop taken back, an upgrade): searched again, free.
  if (Current() != searched_) StartSearch();
}

void HintPanel::PayBackUnshown() {
  if (owed_ && !shownOnce_ && LevelManager::instance) {
    engine::Log::Info("hint: nothing could be shown for it; its price is paid back");
    LevelManager::instance->SetTotalCoin(GameManager::TotalCoin() + Price());
  }
  owed_ = false;
}

void HintPanel::Update() {
  if (!hintButton) return;
  BlockGrid* grid = BlockGrid::instance.Get();
  const bool shown = grid && LevelManager::gamestate == GameState::Normal &&
                     grid->Round().CurrentPhase() == LevelRound::Phase::Placing;
  if (hintButton->Owner().ActiveSelf() != shown) hintButton->Owner().SetActive(shown);

  if (owed_) Settle();
  if (owed_ && search_ && Current() != searched_) StartSearch();
  if (owed_ && search_ && search_->StepFor(kSliceBudget, kWorkChunk)) {
    const std::optional<HintAnswer> answer = search_->Answer();
    search_.reset();
    if (answer && !answer->tiles.empty())
      ShowMarker(answer->tiles.front());
    else
      PayBackUnshown();  // no empty tile: nothing to show
  }

  const bool affordable = Affordable();
  const bool can = CanHint() && affordable;
  if (hintButton->Interactable() != can) hintButton->SetInteractable(can);
  // Touched only on a change: an idle screen is not drawn again.
  if (hintButton->targetGraphic) {
    const engine::Sprite* sprite = affordable ? availableBG : disableBG;
    if (sprite && hintButton->targetGraphic->sprite != sprite) hintButton->targetGraphic->sprite = sprite;
  }
  if (priceText) {
    const std::string price = "<sprite=0>" + std::to_string(Price());
    if (priceText->GetText() != price) priceText->SetText(price);
    const float alpha = can || owed_ ? 1.0f : kDimmedAlpha;
    if (priceText->color.a != alpha) priceText->color.a = alpha;
  }
}

void HintPanel::ShowMarker(GridCoord tile) {
  tile_ = tile;
  shownOnce_ = true;
  StartingDragArea* tray = Tray();
  hintedCube_ = tray ? tray->NextCube() : nullptr;
  if (markerText) markerText->SetText(std::to_string(tile.x) + "," + std::to_string(tile.y));
  if (markerImage) {
    const glm::vec4 c = CubeLook::Current(BlockType::Player).colour;
    markerImage->color = {c.r, c.g, c.b, markerImage->color.a};
  }
  if (marker) marker->SetActive(true);
  LateUpdate();
}

void HintPanel::HideMarker() {
  tile_.reset();
  hintedCube_.Reset();
  if (marker) marker->SetActive(false);
}

void HintPanel::LateUpdate() {
  if (!tile_ || !marker) return;
  BlockGrid* grid = BlockGrid::instance.Get();
  engine::Camera* cam = engine::Camera::Main();
  auto* rect = marker->GetComponent<engine::RectTransform>();
  const engine::Transform* layer = marker->GetTransform().Parent();
  auto it = grid ? grid->blockTileDict.find(*tile_) : decltype(grid->blockTileDict)::iterator{};
  if (!grid || !cam || !rect || !layer || it == grid->blockTileDict.end()) return;
  const glm::vec3 top = it->second->GetTransform().Position() + glm::vec3(0, kTileTop, 0);
  const glm::vec3 local = layer->InverseTransformPoint(glm::vec3(glm::vec2(cam->WorldToScreenPoint(top)), 0.0f));
  // Anchored and local positions differ by the anchor's place in the layer.
  const glm::vec2 anchorOffset = rect->AnchoredPosition() - glm::vec2(marker->GetTransform().LocalPosition());
  rect->SetAnchoredPosition(glm::vec2(local) + anchorOffset);
  // Unscaled: the pulse keeps its beat whatever the game's speed.
  const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::UnscaledNow()) * kTwoPi / kPulseSeconds);
  marker->GetTransform().SetLocalScale(glm::vec3(1.0f + (kPulseScale - 1.0f) * wave));
  if (markerImage) markerImage->color.a = 0.55f + 0.45f * wave;
}

void HintPanel::OnDestroy() {
  // A retry while the search runs: the hint was never shown, so its price goes back.
  PayBackUnshown();
}

}  // namespace game
