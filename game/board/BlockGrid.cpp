#include "game/board/BlockGrid.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ParticleSystem.h"
#include "game/board/BeveledCube.h"
#include "game/board/Block.h"
#include "game/board/CubeLook.h"
#include "game/core/LevelManager.h"

namespace game {

void BlockGrid::Awake() {
  instance = this;
  engine::Tweens().SetCapacity(kTweenCapacity, kSequenceCapacity);
  levelAsset = LevelAssetCreate::Load();

  std::vector<TileSetup> setups;
  setups.reserve(allBlockList.size());
  for (const Block* b : allBlockList) setups.push_back(b->authored);
  std::string error;
  if (!round_.Reset(setups, error)) engine::Log::Error("BlockGrid: the board cannot be played: " + error);
  for (size_t i = 0; i < allBlockList.size(); ++i) allBlockList[i]->Bind(*this, static_cast<int>(i));

  // The board's own views listen first, so a tile shows a capture before
  // anything else hears of it.
  round_.OnSpreadStarted.Subscribe(*this, [this] { OnSpreadStarted(); });
  round_.OnCaptured.Subscribe(*this, [this](const LevelRound::Capture& c) { OnCaptured(c); });
  round_.OnAwaitingMove.Subscribe(*this, [this] { ShowTutorialHandNew(true); });
  round_.OnTakenBack.Subscribe(*this, [this](int tile, int, int) { OnTakenBack(tile); });
  round_.OnResolved.Subscribe(*this, [this](const Resolution&) { times_.resolved = engine::Time::Now(); });
  if (LevelManager::instance)
    LevelManager::instance->OnSkinChange.Subscribe(*this, [this] {
      TriggerInitialBeveledCubeColorChange();
      ShowOwnerSymbols();
    });
}

void BlockGrid::Start() {
  if (LevelManager::instance) levelAsset = LevelManager::instance->levelAsset;
  for (Block* b : allBlockList) blockTileDict[b->blockCoord] = b;
  UpperPanelColor();
  // The tray fills the group for n moves only if it has one; the upgrades are
  // checked only for a filled tray.
  if (round_.movementCount >= 1 && FillTray(round_.movementCount - 1)) CheckUpgradePanel();
  ShowTutorialHandNew(true);
}

void BlockGrid::Update() {
  if (!levelAsset || !levelAsset->debugKeys) return;
  if (engine::Input::GetKeyDown(engine::Key::J)) IncreaseStartingBlockValue();
  if (engine::Input::GetKeyDown(engine::Key::K)) IncreaseCubeNumber();
}

Block* BlockGrid::TileOf(int tile) const {
  // Any number outside the list gives null, including the -1 of an unset capture.
  return tile >= 0 && tile < static_cast<int>(allBlockList.size()) ? allBlockList[static_cast<size_t>(tile)] : nullptr;
}

std::vector<Block*> BlockGrid::EmptyTiles() const {
  std::vector<Block*> empty;
  for (size_t i = 0; i < allBlockList.size(); ++i)
    if (round_.OwnerOf(static_cast<int>(i)) == BlockType::Null) empty.push_back(allBlockList[i]);
  return empty;
}

void BlockGrid::UpperPanelColor() {
  // With more than three moves there are more moves than icons: none is touched.
  if (round_.movementCount <= 3) OnMoveIcons.Raise();
}

std::vector<GridCoord> BlockGrid::GetNeighbours(GridCoord blockCoord) const {
  return round_.State().EmptyNeighbours(blockCoord);
}

void BlockGrid::TriggerInitialBeveledCubeColorChange() {
  for (BeveledCube* c : enemyBeveledCubeList) c->ChangeColorAccordingToSkinColor();
  for (BeveledCube* c : playerBeveledCubeList) c->ChangeColorAccordingToSkinColorForPlayer();
}

void BlockGrid::ShowOwnerSymbols() {
  for (Block* b : allBlockList)
    if (engine::GameObject* cube = b->Cube())
      if (auto* bc = cube->GetComponent<BeveledCube>()) bc->ShowSymbol(CubeLook::Current(b->Type()));
  // Tray cubes stand on no tile that could name their owner, so they take the player's look.
  for (BeveledCube* bc : playerBeveledCubeList) bc->ShowSymbol(CubeLook::Current(BlockType::Player));
}

bool BlockGrid::FillTray(int group) { return fillTray && fillTray(group); }

void BlockGrid::CheckUpgradePanel() { OnUpgradeCheck.Raise(); }

void BlockGrid::ShowTutorialHandNew(bool isActive) { OnTutorialHand.Raise(isActive); }

void BlockGrid::IncreaseStartingBlockValue() {
  // The values change before the event, so listeners read the new weights.
  for (int& v : startingBlockValue) v += 1;
  OnTrayWeights.Raise();
}

void BlockGrid::IncreaseCubeNumber() {
  int n = round_.movementCount;
  if (n > 2 || n < 1) return;
  if (!FillTray(n)) return;
  round_.movementCount = round_.movementCountUsed = n + 1;
  UpperPanelColor();
  CheckUpgradePanel();
}

// Can be called repeatedly: the round resolves once and ignores later checks.
void BlockGrid::ControlAllBlocks() { round_.CheckResolved(); }

void BlockGrid::PlayConffetties() {
  for (engine::ParticleSystem* p : victoryConffetties) p->Play();
}

void BlockGrid::OnSpreadStarted() {
  times_.spreadStart = engine::Time::Now();
  // Every source grows to its weight as the spread sets off.
  for (std::int32_t s : round_.Sources())
    if (Block* tile = TileOf(s))
      if (engine::GameObject* cube = tile->Cube()) tile->ChangeWeightScale(*cube, tile->Weight());
}

void BlockGrid::OnTakenBack(int tile) {
  Block* block = TileOf(tile);
  engine::GameObject* cube = block ? block->TakeBackCube() : nullptr;
  if (cube) OnCubeTakenBack.Raise(*cube);
  // The tray is as it was before that drop, so the hand starts over from it.
  ShowTutorialHandNew(true);
}

void BlockGrid::OnCaptured(const LevelRound::Capture& c) {
  Block* source = TileOf(c.source);
  Block* target = TileOf(c.target);
  // Called from inside the round's Step, when the target's new owner and weight are already
  // stored.
  if (source && target) target->ShowCapture(*source, c.owner, c.weight);
}

}  // namespace game
