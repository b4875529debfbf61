#include "game/input/TutorialHandGuide.h"

#include "engine/app/Runtime.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/board/CubeLook.h"
#include "game/core/GameManager.h"

namespace game {
namespace {
constexpr glm::vec3 kHandOffset{0.5f, 1.0f, 0.0f};
constexpr float kHandTileHeight = 0.5f;
constexpr float kCarriedCubeAlpha = 0.45f;
constexpr float kCarriedCubeFadeSeconds = 0.25f;
}  // namespace

void TutorialHandGuide::Awake() {
  // Subscribed before any Start: the board shows the hand in its own Start.
  if (grid) grid->OnTutorialHand.Subscribe(*this, [this](bool show) { ShowTutorialHandNew(show); });
}

void TutorialHandGuide::Hide() {
  ++cycle_;
  fingerTween.Kill(false);
  // Hidden at once: the destroy waits for the frame's end.
  if (engine::GameObject* hand = createdTutorialFinger.Get()) {
    hand->SetActive(false);
    engine::Destroy(*hand);
  }
  createdTutorialFinger.Reset();
}

void TutorialHandGuide::ShowTutorialHandNew(bool isActive) {
  // Only one hand at a time: a show while a cycle runs replaces it.
  Hide();
  if (!isActive || GameManager::Tutorial() != 1 || !grid) return;
  std::vector<Block*> empty = grid->EmptyTiles();
  Block* choice = nullptr;
  if (!empty.empty())
    choice = empty[static_cast<size_t>(engine::Runtime::Get().Rand().Range(0, static_cast<int>(empty.size())))];
  MovementOfFinger(choice);
}

void TutorialHandGuide::MovementOfFinger(Block* blockWithFinger) {
  if (!grid || grid->startingBlockAreaObjList.empty() || !grid->Asset()) return;
  engine::GameObject& hand = engine::Instantiate(grid->Asset()->tutorialFingerTemplateNew);
  createdTutorialFinger = &hand;
  engine::Transform& t = hand.GetTransform();
  // The carried cube wears the player's colour, faint. It is drawn over the
  // board, so it shows only once the hand has lifted it out of the tray's cube.
  engine::Material* carried = nullptr;
  engine::ObjectId carriedId{};
  for (int i = 0; i < t.ChildCount(); ++i)
    if (auto* r = t.GetChild(i).Owner().GetComponent<engine::MeshRenderer>()) {
      const glm::vec4 c = CubeLook::Current(BlockType::Player).colour;
      r->material().color = {c.r, c.g, c.b, 0.0f};
      carried = &r->material();
      carriedId = r->Owner().Id();
    }
  t.SetPosition(grid->startingBlockAreaObjList[0]->GetTransform().Position() + kHandOffset);
  const unsigned cycle = cycle_;
  auto current = [this, cycle] { return cycle == cycle_; };
  fingerTween =
      engine::MoveY(t, kRiseY, kRiseSeconds).OnComplete([this, &t, blockWithFinger, current, carried, carriedId] {
        if (carried) {
          engine::Tweens()
              .ToAlpha([carried] { return carried->color; }, [carried](glm::vec4 c) { carried->color = c; },
                       kCarriedCubeAlpha, kCarriedCubeFadeSeconds)
              .SetTarget(carriedId);
        }
        if (!blockWithFinger || !current()) return;  // nowhere to point: the hand stays risen
        glm::vec3 goal = blockWithFinger->GetTransform().Position() + glm::vec3(0, kHandTileHeight, 0);
        fingerTween = engine::Move(t, goal, kGlideSeconds).OnComplete([this, &t, blockWithFinger, current] {
          if (!current()) return;
          fingerTween = engine::MoveY(t, kDipY, kDipSeconds).OnComplete([this, blockWithFinger, current] {
            if (!current()) return;
            Hide();
            MovementOfFinger(blockWithFinger);
          });
        });
      });
}

}  // namespace game
