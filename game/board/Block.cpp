#include "game/board/Block.h"

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BeveledCube.h"
#include "game/board/BlockGrid.h"
#include "game/board/CubeLook.h"
#include "game/board/Extention.h"
#include "game/core/LevelManager.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
constexpr glm::vec3 kPlacedScale{1.0f, 2.5f, 1.0f};
// 1.1 times kPlacedScale on each axis, so the cube swells without changing its proportions.
constexpr glm::vec3 kBounceScale{1.1f, 2.75f, 1.1f};

struct StartPose {
  glm::vec3 offset;
  glm::vec3 euler;
};

// The new cube starts tipped on its side over the edge between source and target.
StartPose PoseFor(Block::Direction d) {
  // Each offset is half a grid step from the source: Up from (2,3) to (2,4) starts at z + 0.5, on
  // the shared edge.
  switch (d) {
    case Block::Direction::Up: return {{0, Block::kSpreadStartHeight, 0.5f}, {-90, 0, 0}};
    case Block::Direction::Right: return {{0.5f, Block::kSpreadStartHeight, 0}, {0, 0, 90}};
    case Block::Direction::Down: return {{0, Block::kSpreadStartHeight, -0.5f}, {90, 0, 0}};
    case Block::Direction::Left: return {{-0.5f, Block::kSpreadStartHeight, 0}, {0, 0, -90}};
  }
  return {{0, 0, 0}, {0, 0, 0}};
}

float SpreadSeconds() {
  return LevelManager::instance ? LevelManager::instance->spreadMovementTime : LevelManager::kSpreadRingSeconds;
}

}  // namespace

BlockType Block::Type() const {
  const BlockGrid* grid = grid_.Get();
  return grid ? grid->Round().OwnerOf(index_) : BlockType::Null;
}

int Block::Weight() const {
  const BlockGrid* grid = grid_.Get();
  return grid ? grid->Round().WeightOf(index_) : 0;
}

void Block::Bind(BlockGrid& grid, int index) {
  grid_ = &grid;
  index_ = index;
}

void Block::Start() {
  if (LevelManager::instance) levelAsset = LevelManager::instance->levelAsset;
  // Needs Bind to have run: an unbound tile reads as Null and gets no cube.
  ArrangeInitialColor();
}

void Block::AttachCube(engine::GameObject& cube) {
  cube.GetTransform().SetParent(&GetTransform(), true);
  cube_ = &cube;
}

void Block::ArrangeInitialColor() {
  BlockGrid* grid = grid_.Get();
  BlockType type = Type();
  if (type == BlockType::Null || !levelAsset || !grid) return;
  engine::GameObject& cube = engine::Instantiate(levelAsset->beveledBoxTemplate);
  AttachCube(cube);
  // Comes after AttachCube, because the height is measured from the tile.
  cube.GetTransform().SetLocalPosition({0, kCubeLocalHeight, 0});
  // The board walks this list to recolour cubes when the skin changes.
  if (auto* bc = cube.GetComponent<BeveledCube>()) grid->enemyBeveledCubeList.push_back(bc);
  ChangeBlockColor(cube, type);
  // Only the number is set here; the height grows when the spread starts and the board calls
  // ChangeWeightScale on its sources.
  ChangeWeightText(cube, Weight());
}

void Block::ChangeBlockColor(engine::GameObject& cube, BlockType type) {
  if (auto* bc = cube.GetComponent<BeveledCube>()) bc->ShowLook(CubeLook::Current(type));
}

void Block::ChangeWeightText(engine::GameObject& cube, int w) { Extention::ChangeWeightText(cube, w); }

void Block::ChangeWeightScale(engine::GameObject& cube, int w) {
  float v = increasingAmount * static_cast<float>(w);
  float d = SpreadSeconds();
  engine::TweenManager& tweens = engine::Tweens();
  if (auto* renderer = cube.GetComponent<engine::MeshRenderer>()) {
    tweens
        .To([renderer] { return renderer->GetBlendShapeWeight(0); },
            [renderer](float h) { renderer->SetBlendShapeWeight(0, h); }, v, d)
        .SetTarget(cube.Id());
  }
  auto* bc = cube.GetComponent<BeveledCube>();
  if (engine::RectTransform* holder = bc ? bc->numberHolder : nullptr) {
    // The holder restarts from its base, so a cube already at its height still
    // shows its number rise.
    auto h = std::make_shared<float>(0.0f);
    tweens
        .To([h] { return *h; },
            [h, holder](float value) {
              *h = value;
              holder->SetAnchoredPosition3D({0, Extention::HolderHeight(value), 0});
            },
            v, d)
        .SetTarget(holder->Owner().Id());
  }
}

void Block::TriggerOnMouse(engine::GameObject& cube, int w) {
  BlockGrid* grid = grid_.Get();
  if (!grid) return;
  GameState state = LevelManager::gamestate;
  if (state != GameState::BeforeStart && state != GameState::Normal) return;
  LevelRound& round = grid->Round();
  // These checks come before the cube is moved or recoloured.
  if (round.movementCount < 1 || Type() != BlockType::Null) return;

  grid->ShowTutorialHandNew(false);
  engine::Transform& ct = cube.GetTransform();
  ct.SetLocalPosition({0, kCubeLocalHeight, 0});
  ct.SetLocalScale(kPlacedScale);
  ChangeBlockColor(cube, BlockType::Player);
  // Set before Place, whose OnPlaced listeners may already ask for Cube().
  cube_ = &cube;
  // Uses up the move at once, so AfterPlacement sees the lowered count when the bounce ends.
  if (!round.Place(index_, w)) return;

  // The bounce lasts 0.3 seconds in all. If the last two moves are dropped within that time, both
  // callbacks find no moves left; the first starts the spread and the round ignores the second.
  engine::Scale(ct, kBounceScale, kBounceOutSeconds).OnComplete([this, &ct] {
    engine::Scale(ct, kPlacedScale, kBounceBackSeconds).OnComplete([this] {
      if (BlockGrid* g = grid_.Get()) g->Round().AfterPlacement();
    });
  });
}

engine::GameObject* Block::TakeBackCube() {
  engine::GameObject* cube = cube_.Get();
  cube_.Reset();
  if (cube) engine::Tweens().KillTweensOf(cube->Id(), false);
  return cube;
}

Block::Direction Block::DetermineDirection(GridCoord s, GridCoord t) {
  int dx = t.x - s.x, dy = t.y - s.y;
  if (dx == 0 && dy == 1) return Direction::Up;
  if (dx == 1 && dy == 0) return Direction::Right;
  if (dx == 0 && dy == -1) return Direction::Down;
  // Also the answer for any pair that is not one step apart, so callers should pass direct
  // neighbours.
  return Direction::Left;
}

// Kept under its old name; the round owns the step.
void Block::CreateWaveForBeveledBox(GridCoord s, GridCoord t) {
  if (BlockGrid* g = grid_.Get()) g->Round().Step(g->Round().TileAt(s), g->Round().TileAt(t));
}

void Block::ShowCapture(const Block& source, BlockType owner, int weight) {
  // A capture can use the board's asset when Start has not supplied one.
  if (!levelAsset && grid_) levelAsset = grid_->Asset();
  if (!levelAsset) return;
  engine::GameObject& cube = engine::Instantiate(levelAsset->beveledBoxTemplate);
  AttachCube(cube);
  engine::Transform& ct = cube.GetTransform();
  ChangeBlockColor(cube, owner);

  StartPose pose = PoseFor(DetermineDirection(source.blockCoord, blockCoord));
  // The pose is in grid steps; the board's world scale carries it.
  const engine::Transform* board = source.GetTransform().Parent();
  // The w of 0 applies the board's scale and rotation but not its position: at scale 2, half a
  // step becomes 1 world unit.
  const glm::vec3 offset = board ? glm::vec3(board->LocalToWorld() * glm::vec4(pose.offset, 0.0f)) : pose.offset;
  ct.SetPosition(source.GetTransform().Position() + offset);
  ct.SetEulerAngles(pose.euler);

  float d = SpreadSeconds();
  engine::LocalRotate(ct, glm::vec3(0.0f), d, engine::RotateMode::Fast);
  ChangeWeightText(cube, weight);
  // The round counts this cube as in flight until Landing reports it, and it does not resolve
  // while the count is above zero.
  engine::LocalJump(ct, glm::vec3(0, kCubeLocalHeight, 0), kJumpPower, 1, d).OnComplete([this, &cube] {
    Landing(cube);
  });
}

void Block::Squash(engine::Transform& t) {
  // One tween out and back (a flood lands thousands of cubes): the squash
  // follows half a sine over the tween.
  const glm::vec3 rest = t.LocalScale();
  // The tweened value is only progress from 0 to 1. At 0.5 the sine is 1 and the height is 0.8 of
  // rest; at 1 it is back to rest. The linear ease keeps that low point at half time.
  engine::Tweens()
      .To([] { return 0.0f; },
          [&t, rest](float u) { t.SetLocalScale(glm::mix(rest, rest * kSquash, std::sin(u * kPi))); }, 1.0f,
          kSquashSeconds)
      .SetEase(engine::Ease::Linear)
      .SetTarget(t.Owner().Id());
}

void Block::Landing(engine::GameObject& cube) {
  Squash(cube.GetTransform());
  ChangeWeightScale(cube, Weight());
  // May at once call ShowCapture on neighbouring tiles, since the round raises its captures from
  // inside Land.
  if (BlockGrid* grid = grid_.Get()) grid->Round().Land(index_);
}

}  // namespace game
