#include "game/board/Block.h"

#include "engine/app/Runtime.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/board/BeveledCube.h"
#include "game/board/BlockGrid.h"
#include "game/board/Extention.h"
#include "game/core/LevelManager.h"
#include "game/core/UpperPanel.h"
#include "game/ui/SidePanel.h"

namespace game {
namespace {

constexpr glm::vec3 kPlacedScale{1.0f, 2.5f, 1.0f};
constexpr glm::vec3 kBounceScale{1.1f, 2.75f, 1.1f};

struct StartPose {
  glm::vec3 offset;
  glm::vec3 euler;
};

// The new cube starts tipped on its side over the edge between source and target.
StartPose PoseFor(Block::Direction d) {
  switch (d) {
    case Block::Direction::Up: return {{0, Block::kSpreadStartHeight, 0.5f}, {-90, 0, 0}};
    case Block::Direction::Right: return {{0.5f, Block::kSpreadStartHeight, 0}, {0, 0, 90}};
    case Block::Direction::Down: return {{0, Block::kSpreadStartHeight, -0.5f}, {90, 0, 0}};
    case Block::Direction::Left: return {{-0.5f, Block::kSpreadStartHeight, 0}, {0, 0, -90}};
  }
  return {{0, 0, 0}, {0, 0, 0}};
}

engine::MeshRenderer* CubeRenderer(engine::GameObject& cube) { return cube.GetComponent<engine::MeshRenderer>(); }

engine::RectTransform* Holder(engine::GameObject& cube) {
  engine::Transform& t = cube.GetTransform();
  return t.ChildCount() > 0 ? t.GetChild(0).Owner().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

engine::GameObject* Block::Cube() const {
  const engine::Transform& t = GetTransform();
  return t.ChildCount() > 0 ? &t.GetChild(0).Owner() : nullptr;
}

void Block::Start() {
  if (LevelManager::instance) levelAsset = LevelManager::instance->levelAsset;
  ArrangeInitialColor();
}

void Block::ArrangeInitialColor() {
  if (blockType == BlockType::Null || !levelAsset || !BlockGrid::instance) return;
  engine::GameObject& cube = engine::Instantiate(levelAsset->beveledBoxTemplate);
  cube.GetTransform().SetParent(&GetTransform(), true);
  cube.GetTransform().SetLocalPosition({0, kCubeLocalHeight, 0});
  if (auto* bc = cube.GetComponent<BeveledCube>()) BlockGrid::instance->enemyBeveledCubeList.push_back(bc);
  ChangeBlockColor(cube, blockType);
  BlockGrid::instance->startingBlocks.push_back(this);
  ChangeWeightText(cube, weight);
}

void Block::ChangeBlockColor(engine::GameObject& cube, BlockType type) {
  auto* renderer = CubeRenderer(cube);
  if (!renderer || !LevelManager::instance) return;
  float x = LevelManager::instance->offsetIndexX * BeveledCube::kAtlasCell;
  if (type == BlockType::Player) {
    renderer->material().mainTextureOffset = {x, LevelManager::instance->offsetIndexY * BeveledCube::kAtlasCell};
  } else {
    renderer->material().mainTextureOffset = {static_cast<int>(type) * BeveledCube::kAtlasCell + x, 0.0f};
  }
}

void Block::ChangeWeightText(engine::GameObject& cube, int w) { Extention::ChangeWeightText(cube, w); }

void Block::ChangeWeightScale(engine::GameObject& cube, int w) {
  float v = increasingAmount * static_cast<float>(w);
  float d = LevelManager::instance ? LevelManager::instance->spreadMovementTime : 0.5f;
  engine::TweenManager& tweens = engine::Tweens();
  if (auto* renderer = CubeRenderer(cube)) {
    tweens.To([renderer] { return renderer->GetBlendShapeWeight(0); },
              [renderer](float h) { renderer->SetBlendShapeWeight(0, h); }, v, d)
        .SetTarget(cube.Id());
  }
  if (auto* holder = Holder(cube)) {
    // The holder restarts from its base, so a cube already at its height still
    // shows its number rise.
    auto h = std::make_shared<float>(0.0f);
    tweens.To([h] { return *h; },
              [h, holder](float value) {
                *h = value;
                holder->SetAnchoredPosition3D({0, Extention::HolderHeight(value), 0});
              },
              v, d)
        .SetTarget(holder->Owner().Id());
  }
}

void Block::TriggerOnMouse(engine::GameObject& cube, int w) {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  GameState state = LevelManager::gamestate;
  if (state != GameState::BeforeStart && state != GameState::Normal) return;
  if (grid->movementCount < 1 || blockType != BlockType::Null) return;

  grid->ShowTutorialHandNew(false);
  if (UpperPanel::instance && UpperPanel::instance->movementPanel) {
    engine::Transform& icons = UpperPanel::instance->movementPanel->GetTransform();
    int used = grid->movementCountUsed - grid->movementCount;
    if (used >= 0 && used < icons.ChildCount() && icons.GetChild(used).ChildCount() > 0) {
      engine::Transform& mark = icons.GetChild(used).GetChild(0);
      mark.SetLocalScale({0, 0, 0});
      mark.Owner().SetActive(true);
      engine::Scale(mark, 1.0f, kUsedMarkSeconds);
    }
  }
  grid->movementCount -= 1;
  AudioManager::Play(AudioClipName::BlockOpen);

  engine::Transform& ct = cube.GetTransform();
  ct.SetLocalPosition({0, kCubeLocalHeight, 0});
  ct.SetLocalScale(kPlacedScale);
  ChangeBlockColor(cube, BlockType::Player);

  Block* self = grid->blockTileDict.count(blockCoord) ? grid->blockTileDict[blockCoord] : this;
  self->weight = w;
  self->blockType = BlockType::Player;
  grid->startingBlocks.push_back(self);
  grid->Rules().PlaceTile(grid->TileIndex(*self), w);

  engine::Scale(ct, kBounceScale, kBounceOutSeconds).OnComplete([this, &ct] {
    engine::Scale(ct, kPlacedScale, kBounceBackSeconds).OnComplete([this] { AfterPlacement(); });
  });
}

void Block::AfterPlacement() {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  if (grid->movementCount != 0) {
    grid->ShowTutorialHandNew(true);
    if (SidePanel::instance) SidePanel::instance->SliderSidePanel();
    return;
  }
  grid->StartSpread();
}

Block::Direction Block::DetermineDirection(GridCoord s, GridCoord t) {
  int dx = t.x - s.x, dy = t.y - s.y;
  if (dx == 0 && dy == 1) return Direction::Up;
  if (dx == 1 && dy == 0) return Direction::Right;
  if (dx == 0 && dy == -1) return Direction::Down;
  return Direction::Left;
}

void Block::CreateWaveForBeveledBox(GridCoord selectedBlockCoord, GridCoord targetBlockCoord) {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  auto tIt = grid->blockTileDict.find(targetBlockCoord);
  auto sIt = grid->blockTileDict.find(selectedBlockCoord);
  if (tIt == grid->blockTileDict.end() || sIt == grid->blockTileDict.end()) return;
  Block* target = tIt->second;
  Block* source = sIt->second;
  auto& pending = grid->nextTurnBlocks;
  auto it = std::find(pending.begin(), pending.end(), target);
  if (it == pending.end()) return;
  pending.erase(it);
  grid->RemoveFromTemp(target);

  target->blockType = source->blockType;
  if (!levelAsset) levelAsset = grid->Asset();
  engine::GameObject& cube = engine::Instantiate(levelAsset->beveledBoxTemplate);
  engine::Transform& ct = cube.GetTransform();
  ct.SetParent(&target->GetTransform(), true);
  ChangeBlockColor(cube, source->blockType);

  StartPose pose = PoseFor(DetermineDirection(selectedBlockCoord, targetBlockCoord));
  ct.SetPosition(source->GetTransform().Position() + pose.offset);
  ct.SetEulerAngles(pose.euler);

  float d = LevelManager::instance ? LevelManager::instance->spreadMovementTime : 0.5f;
  engine::LocalRotate(ct, glm::vec3(0.0f), d, engine::RotateMode::Fast);

  target->weight = source->weight + 1;
  grid->OnCaptured(*source, *target);
  ChangeWeightText(cube, source->weight + 1);

  engine::LocalJump(ct, glm::vec3(0, kCubeLocalHeight, 0), kJumpPower, 1, d).OnComplete([target, &cube] {
    target->Landing(cube);
  });

  grid->ControlAllBlocks();
}

void Block::Landing(engine::GameObject& cube) {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  ChangeWeightScale(cube, weight);
  for (GridCoord n : grid->GetNeighbours(blockCoord)) {
    Block* tile = grid->blockTileDict[n];
    auto& pending = grid->nextTurnBlocks;
    if (std::find(pending.begin(), pending.end(), tile) == pending.end()) pending.push_back(tile);
    CreateWaveForBeveledBox(blockCoord, n);
  }
  grid->OnLanded();
}

}  // namespace game
