#include "game/board/BlockGrid.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioContinously.h"
#include "game/board/BeveledCube.h"
#include "game/board/Block.h"
#include "game/board/Extention.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/board/ScoreCanvasController.h"
#include "game/board/rules/Resolution.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/LevelManager.h"
#include "game/core/UpperPanel.h"
#include "game/input/DragableController.h"
#include "game/input/StartingDragArea.h"
#include "game/ui/LosePanel.h"
#include "game/ui/UpgradePanel.h"

namespace game {
namespace {

constexpr glm::vec3 kHandOffset{0.5f, 1.0f, 0.0f};
constexpr float kHandTileHeight = 0.5f;

void SetCubeCollider(engine::GameObject& cube, int w) {
  auto* box = cube.GetComponent<engine::BoxCollider>();
  if (!box) box = &cube.AddComponent<engine::BoxCollider>();
  box->center = {0, (w - 1) * 0.05f + 0.15f, 0};
  box->size = {1, (w - 1) * 0.1f + 0.3f, 1};
}

std::vector<TileSetup> SetupsOf(const std::vector<Block*>& tiles) {
  std::vector<TileSetup> setups;
  setups.reserve(tiles.size());
  for (const Block* b : tiles) setups.push_back({b->blockCoord, b->blockType, b->blockType == BlockType::Null ? 0 : b->weight});
  return setups;
}

engine::GameObject* CrownOf(engine::GameObject& canvas) {
  engine::Transform& t = canvas.GetTransform();
  if (t.ChildCount() < 1 || t.GetChild(0).ChildCount() < 1 || t.GetChild(0).GetChild(0).ChildCount() < 2) return nullptr;
  return &t.GetChild(0).GetChild(0).GetChild(1).Owner();
}

}  // namespace

const std::vector<GridCoord>& BlockGrid::DirectionInner::GetDirectionList() {
  static const std::vector<GridCoord> directionsOffset{{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  return directionsOffset;
}

void BlockGrid::Awake() {
  instance = this;
  movementCountUsed = movementCount;
  engine::Tweens().SetCapacity(kTweenCapacity, kSequenceCapacity);
  levelAsset = LevelAssetCreate::Load();
}

int BlockGrid::TileIndex(const Block& tile) const { return rules_.IndexOf(tile.blockCoord); }

void BlockGrid::Start() {
  if (LevelManager::instance) levelAsset = LevelManager::instance->levelAsset;
  tempBlockList.insert(tempBlockList.end(), allBlockList.begin(), allBlockList.end());
  for (size_t i = 0; i < tempBlockList.size(); ++i) tempIndex_.emplace(tempBlockList[i], i);
  for (Block* b : allBlockList) blockTileDict[b->blockCoord] = b;
  try {
    rules_ = BoardState(SetupsOf(allBlockList));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("BlockGrid: the board cannot be played: ") + e.what());
  }
  UpperPanelColor();
  int n = movementCount;
  if (startingDragArea && n >= 1 && static_cast<int>(startingDragArea->startingMovementArea.size()) >= n) {
    FillTray(n - 1);
    CheckUpgradePanel();
  }
  ShowTutorialHandNew(true);
}

void BlockGrid::FillTray(int groupIndex) {
  engine::GameObject* group = startingDragArea->startingMovementArea[static_cast<size_t>(groupIndex)];
  group->SetActive(true);
  engine::Transform& slots = group->GetTransform();
  for (int i = 0; i < slots.ChildCount(); ++i) {
    if (i >= static_cast<int>(startingBlockValue.size())) {
      engine::Log::Warning("BlockGrid: slot " + std::to_string(i) + " has no starting weight; left empty");
      break;
    }
    engine::Transform& slot = slots.GetChild(i);
    engine::GameObject& cube = engine::Instantiate(levelAsset->beveledBoxTemplate);
    auto* bc = cube.GetComponent<BeveledCube>();
    if (bc) playerBeveledCubeList.push_back(bc);
    cube.GetTransform().SetParent(&slot, true);
    cube.GetTransform().SetLocalPosition({0, 0, 0});
    cube.GetTransform().SetLocalScale({1, 1, 1});
    int w = startingBlockValue[static_cast<size_t>(i)];
    Extention::ChangeWeightScale(cube, w, 0);
    Extention::ChangeWeightText(cube, w);
    if (bc) bc->ChangeColorAccordingToSkinColorForPlayer();
    SetCubeCollider(cube, w);
    auto& drag = cube.AddComponent<DragableController>();
    drag.isInteractable = true;
    drag.weight = w;
    startingBlockAreaObjList.push_back(&slot.Owner());
  }
}

void BlockGrid::Update() {
  if (engine::Input::GetKeyDown(engine::Key::J)) IncreaseStartingBlockValue();
  if (engine::Input::GetKeyDown(engine::Key::K)) IncreaseCubeNumber();
}

void BlockGrid::ColorMoveIcons() {
  if (movementCount > 3 || !UpperPanel::instance || !UpperPanel::instance->movementPanel || !levelAsset) return;
  const auto& mats = levelAsset->beveledBoxMats;
  if (mats.empty() || !LevelManager::instance) return;
  engine::Transform& icons = UpperPanel::instance->movementPanel->GetTransform();
  int count = static_cast<int>(mats.size());
  int x = ((LevelManager::instance->offsetIndexX % count) + count) % count;
  for (int i = 0; i < movementCount && i < icons.ChildCount(); ++i) {
    engine::GameObject& icon = icons.GetChild(i).Owner();
    icon.SetActive(true);
    if (auto* image = icon.GetComponent<engine::Image>()) image->color = mats[static_cast<size_t>(x)];
  }
}

void BlockGrid::UpperPanelColor() {
  if (!UpperPanel::instance) return;
  ColorMoveIcons();
}

std::vector<GridCoord> BlockGrid::GetNeighbours(GridCoord blockCoord) {
  blockNeighbourTileDict.clear();
  std::vector<GridCoord> result = rules_.EmptyNeighbours(blockCoord);
  blockNeighbourTileDict[blockCoord] = result;
  return result;
}

void BlockGrid::TriggerInitialBeveledCubeColorChange() {
  for (BeveledCube* c : enemyBeveledCubeList) c->ChangeColorAccordingToSkinColor();
  for (BeveledCube* c : playerBeveledCubeList) c->ChangeColorAccordingToSkinColorForPlayer();
}

void BlockGrid::CheckUpgradePanel() {
  if (!UpgradePanel::instance) return;
  UpgradePanel::instance->AddCubeControl();
  UpgradePanel::instance->AddWeightControl();
}

void BlockGrid::IncreaseStartingBlockValue() {
  for (int& v : startingBlockValue) v += 1;
  if (!startingDragArea || movementCount < 1 ||
      movementCount > static_cast<int>(startingDragArea->startingMovementArea.size()))
    return;
  engine::Transform& slots = startingDragArea->startingMovementArea[static_cast<size_t>(movementCount - 1)]->GetTransform();
  for (int i = 0; i < slots.ChildCount() && i < static_cast<int>(startingBlockValue.size()); ++i) {
    engine::Transform& slot = slots.GetChild(i);
    if (slot.ChildCount() == 0) continue;  // its cube is on the board already
    engine::GameObject& cube = slot.GetChild(0).Owner();
    int w = startingBlockValue[static_cast<size_t>(i)];
    Extention::ChangeWeightScale(cube, w, 0);
    Extention::ChangeWeightText(cube, w);
    if (auto* drag = cube.GetComponent<DragableController>()) {
      drag->isInteractable = true;
      drag->weight = w;
    }
    SetCubeCollider(cube, w);
  }
}

void BlockGrid::IncreaseCubeNumber() {
  int n = movementCount;
  if (n > 2 || !startingDragArea || n < 1 || static_cast<int>(startingDragArea->startingMovementArea.size()) <= n) return;
  startingDragArea->startingMovementArea[static_cast<size_t>(n - 1)]->SetActive(false);
  startingBlockAreaObjList.clear();
  movementCount = movementCountUsed = n + 1;
  FillTray(n);
  ColorMoveIcons();
  CheckUpgradePanel();
}

// ---- Tutorial hand -------------------------------------------------------

void BlockGrid::ShowTutorialHandNew(bool isActive) {
  // Only one hand at a time: a show while a cycle runs replaces it.
  fingerTween.Kill(false);
  RemoveHand();
  if (!isActive || GameManager::Tutorial() != 1) return;
  std::vector<Block*> empty;
  for (Block* b : allBlockList)
    if (b->blockType == BlockType::Null) empty.push_back(b);
  Block* choice = nullptr;
  if (!empty.empty())
    choice = empty[static_cast<size_t>(engine::Runtime::Get().Rand().Range(0, static_cast<int>(empty.size())))];
  MovementOfFinger(choice);
}

void BlockGrid::RemoveHand() {
  // Hidden at once: the destroy waits for the frame's end, and a new hand may
  // be made before then.
  if (engine::GameObject* hand = createdTutorialFinger.Get()) {
    hand->SetActive(false);
    engine::Destroy(*hand);
  }
  createdTutorialFinger.Reset();
}

void BlockGrid::MovementOfFinger(Block* blockWithFinger) {
  if (startingBlockAreaObjList.empty() || !levelAsset) return;
  engine::GameObject& hand = engine::Instantiate(levelAsset->tutorialFingerTemplateNew);
  createdTutorialFinger = &hand;
  engine::Transform& t = hand.GetTransform();
  t.SetPosition(startingBlockAreaObjList[0]->GetTransform().Position() + kHandOffset);
  fingerTween = engine::MoveY(t, kHandRiseY, kHandRiseSeconds).OnComplete([this, &t, blockWithFinger] {
    if (!blockWithFinger) return;  // nowhere to point: the hand stays risen
    glm::vec3 goal = blockWithFinger->GetTransform().Position() + glm::vec3(0, kHandTileHeight, 0);
    engine::Move(t, goal, kHandGlideSeconds).OnComplete([this, &t, blockWithFinger] {
          engine::MoveY(t, kHandDipY, kHandDipSeconds).OnComplete([this, blockWithFinger] {
            fingerTween.Kill(false);
            RemoveHand();
            MovementOfFinger(blockWithFinger);
          });
        });
  });
}

// ---- Spread --------------------------------------------------------------

void BlockGrid::StartSpread() {
  // Two drops less than the settling time apart both find no moves left; the
  // spread starts once.
  if (spreadStarted_) return;
  spreadStarted_ = true;
  times_.spreadStart = engine::Time::Now();
  if (AudioContinously::instance) AudioContinously::instance->PlayWithLoop();
  if (UpperPanel::instance && UpperPanel::instance->movementPanel) {
    engine::GameObject* panel = UpperPanel::instance->movementPanel;
    if (auto* image = panel->GetComponent<engine::Image>()) {
      engine::Tweens()
          .ToAlpha([image] { return image->color; }, [image](glm::vec4 c) { image->color = c; }, 0.0f,
                   kPanelFadeSeconds)
          .SetTarget(panel->Id())
          .OnComplete([panel] { panel->SetActive(false); });
    } else {
      panel->SetActive(false);
    }
  }
  // Copy: captures during the loop do not add sources.
  std::vector<Block*> sources = startingBlocks;
  for (Block* s : sources) {
    if (engine::GameObject* cube = s->Cube()) s->ChangeWeightScale(*cube, s->weight);
    for (GridCoord n : GetNeighbours(s->blockCoord)) {
      Block* tile = blockTileDict[n];
      if (std::find(nextTurnBlocks.begin(), nextTurnBlocks.end(), tile) == nextTurnBlocks.end())
        nextTurnBlocks.push_back(tile);
      s->CreateWaveForBeveledBox(s->blockCoord, n);
    }
  }
  // Nothing in the air means nothing more can change (the moves filled the board,
  // or no owner touches an empty tile): resolve the board as it stands.
  if (inFlight_ == 0) ControlAllBlocks();
}

void BlockGrid::OnCaptured(Block& source, Block& target) {
  ++inFlight_;
  rules_.Capture(TileIndex(source), TileIndex(target));
}

void BlockGrid::RemoveFromTemp(Block* tile) {
  // Swap with the last: removing in place would make the flood quadratic.
  auto it = tempIndex_.find(tile);
  if (it == tempIndex_.end()) return;
  size_t i = it->second;
  tempIndex_.erase(it);
  if (i + 1 < tempBlockList.size()) {
    tempBlockList[i] = tempBlockList.back();
    tempIndex_[tempBlockList[i]] = i;
  }
  tempBlockList.pop_back();
}

void BlockGrid::OnLanded() {
  --inFlight_;
  if (inFlight_ == 0) ControlAllBlocks();
}

// ---- Resolution ----------------------------------------------------------

void BlockGrid::ControlAllBlocks() {
  if (resolved_) return;
  bool stuck = spreadStarted_ && inFlight_ == 0;
  if (!stuck && (AnyTileEmpty() || !nextTurnBlocks.empty())) return;
  Resolve();
}

bool BlockGrid::AnyTileEmpty() const {
  // The rule mirror counts empty tiles; walking them all after every capture
  // would make the flood quadratic in the board.
  if (rules_.TileCount() == static_cast<int>(allBlockList.size())) return rules_.EmptyCount() > 0;
  for (const Block* b : allBlockList)
    if (b->blockType == BlockType::Null) return true;
  return false;
}

void BlockGrid::Resolve() {
  resolved_ = true;
  times_.resolved = engine::Time::Now();
  if (AudioContinously::instance) AudioContinously::instance->StopWithLoop();
  else engine::Time::SetTimeScale(1.0f);

  Resolution result = Resolution::Of(rules_);
  weightControlDict.clear();
  maximumWeightBlock.clear();
  for (const OwnerTotal& t : result.Totals()) {
    weightControlDict[t.owner] = static_cast<int>(t.total);
    maximumWeightBlock[t.owner] = allBlockList[static_cast<size_t>(t.heaviestTile)];
  }

  int offsetX = LevelManager::instance ? LevelManager::instance->offsetIndexX : 0;
  if (ScoreBoardPanel::instance) {
    auto& rows = ScoreBoardPanel::instance->posList;
    int rank = 0;
    for (const OwnerTotal& t : result.Ranking()) {
      if (rank >= static_cast<int>(rows.size())) break;  // more colours than rows: the rest go unlisted
      ScoreBoardLine& row = rows[static_cast<size_t>(rank++)];
      if (row.row) row.row->SetActive(true);
      glm::vec4 colour(1.0f);
      if (levelAsset && !levelAsset->beveledBoxMats.empty()) {
        int count = static_cast<int>(levelAsset->beveledBoxMats.size());
        int entry = ((offsetX + static_cast<int>(t.owner)) % 8 + 8) % 8;
        colour = levelAsset->beveledBoxMats[static_cast<size_t>(entry % count)];
      }
      if (row.colorImage) row.colorImage->color = colour;
      if (row.playerNameText) {
        row.playerNameText->color = colour;
        row.playerNameText->SetText(Extention::ArrangePlayerName(&row, t.owner));
      }
      if (row.scoreText) {
        row.scoreText->color = colour;
        row.scoreText->SetText(std::to_string(t.total));
      }
    }
  }

  finishCanvasDict.clear();
  for (const OwnerTotal& t : result.Totals()) {
    Block* b = maximumWeightBlock[t.owner];
    engine::GameObject& canvas = engine::Instantiate(levelAsset->scoreCanvasTemplate, b->GetTransform().Position(),
                                                     glm::quat(1, 0, 0, 0), &b->GetTransform());
    glm::vec3 p = canvas.GetTransform().LocalPosition();
    canvas.GetTransform().SetLocalPosition({p.x, increasingAmount * b->weight * kCanvasPerUnit + kCanvasBase, p.z});
    finishCanvasDict[t.owner] = &canvas;
  }

  flyTime = 0.0f;
  for (Block* tile : allBlockList) StartRoutine(SendTextToTarget(tile, flyTime, &finishCanvasDict));

  maxValueKey = result.Winner();
  auto crown = finishCanvasDict.find(maxValueKey);
  StartRoutine(PutTheCrownDelay(flyTime + kCrownDelay, crown == finishCanvasDict.end() ? nullptr : crown->second));
  StartRoutine(FinishDelay(flyTime + kFinishDelay, maxValueKey, static_cast<int>(result.PlayerTotal())));
}

engine::Routine BlockGrid::SendTextToTarget(Block* tile, float delay,
                                            std::map<BlockType, engine::GameObject*>* canvases) {
  flyTime += kFlyStep;
  co_await engine::WaitForSeconds{delay};
  engine::GameObject* cube = tile->Cube();
  auto it = canvases->find(tile->blockType);
  if (!cube || it == canvases->end()) co_return;  // an empty tile of a stuck board has nothing to send
  auto* bc = cube->GetComponent<BeveledCube>();
  if (!bc || !bc->numberText) co_return;
  engine::GameObject* canvas = it->second;
  engine::Transform& label = bc->numberText->GetTransform();
  engine::Transform& goal = canvas->GetTransform().GetChild(0);
  glm::vec3 end = goal.Position();
  int w = tile->weight;
  engine::Tweens()
      .To([&label] { return label.Position(); }, [&label](glm::vec3 p) { label.SetPosition(p); }, end, kFlySeconds)
      .SetEase(cashSendCurve)
      .SetTarget(label.Owner().Id())
      .OnComplete([&label, canvas, w] {
        label.Owner().SetActive(false);
        if (auto* score = canvas->GetComponent<ScoreCanvasController>()) score->ScoreTextMeshAnimate(kCountSeconds, w);
      });
}

engine::Routine BlockGrid::PutTheCrownDelay(float delay, engine::GameObject* canvas) {
  co_await engine::WaitForSeconds{delay};
  times_.crown = engine::Time::Now();
  if (canvas)
    if (engine::GameObject* crown = CrownOf(*canvas)) crown->SetActive(true);
}

engine::Routine BlockGrid::FinishDelay(float delay, BlockType winner, int playerTotal) {
  if (LevelManager::instance) LevelManager::instance->totalScore = playerTotal;
  co_await engine::WaitForSeconds{delay};
  times_.outcome = engine::Time::Now();
  if (ScoreBoardPanel::instance && ScoreBoardPanel::instance->GetTransform().ChildCount() > 0)
    ScoreBoardPanel::instance->GetTransform().GetChild(0).Owner().SetActive(true);
  engine::Analytics& analytics = engine::Runtime::Get().GetAnalytics();
  if (winner != BlockType::Player) {
    LevelAnalytics::ReportFinished(analytics, false, static_cast<float>(static_cast<int>(playerTotal * 0.25f)),
                                   GameManager::Level());
    if (LosePanel::instance) LosePanel::instance->LoseCase();
  } else {
    PlayConffetties();
    if (LevelManager::instance) LevelManager::instance->Victory();
    LevelAnalytics::ReportFinished(analytics, true, static_cast<float>(playerTotal), GameManager::Level());
  }
  float d = 0.0f;
  for (Block* tile : allBlockList) {
    if (tile->blockType != winner) continue;
    d += kFlyStep;
    StartRoutine(WaveVictoryDance(tile, d));
  }
}

engine::Routine BlockGrid::WaveVictoryDance(Block* tile, float delay) {
  co_await engine::WaitForSeconds{delay};
  engine::GameObject* cube = tile->Cube();
  if (!cube || !levelAsset) co_return;
  auto* renderer = cube->GetComponent<engine::MeshRenderer>();
  int type = static_cast<int>(tile->blockType);
  if (!renderer || type < 0 || type >= static_cast<int>(levelAsset->beveledBoxAfterFinishMats.size())) co_return;
  engine::Material* mat = &renderer->material();
  glm::vec4 remembered = mat->color;
  glm::vec4 flash = levelAsset->beveledBoxAfterFinishMats[static_cast<size_t>(type)];
  engine::ObjectId id = cube->Id();
  engine::Tweens()
      .To([mat] { return mat->color; }, [mat](glm::vec4 c) { mat->color = c; }, flash, kFlashSeconds)
      .SetLoops(kFlashLoops, engine::LoopType::Restart)
      .SetTarget(id)
      .OnComplete([mat, remembered, id] {
        engine::Tweens()
            .To([mat] { return mat->color; }, [mat](glm::vec4 c) { mat->color = c; }, remembered, kFlashSeconds)
            .SetTarget(id);
      });
}

void BlockGrid::PlayConffetties() {
  for (engine::ParticleSystem* p : victoryConffetties) p->Play();
}

}  // namespace game
