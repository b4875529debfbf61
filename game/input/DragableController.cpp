#include "game/input/DragableController.h"

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/board/CubeLook.h"
#include "game/core/LevelManager.h"
#include "game/input/StartingDragArea.h"

namespace game {
namespace {
// The refused pair in 0..255 terms runs from about (233, 58, 56) at the cube end of the line to
// (154, 57, 56) at the hit point.
constexpr glm::vec4 kAvailableColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kRefusedStart{0.9137255f, 0.22745098f, 0.21960784f, 1.0f};
constexpr glm::vec4 kRefusedEnd{0.6039216f, 0.22352941f, 0.21960784f, 1.0f};
}  // namespace

void DragableController::Start() {
  // One bit per layer, 64 + 256 = 320, so the drag ray tests tiles and blocking objects and passes
  // through the rest, the carried cube included as long as it is on neither layer.
  layerMask = (1u << kTileLayer) | (1u << kBlockingLayer);
  lineRenderer = &Owner().AddComponent<engine::LineRenderer>();
  lineRenderer->SetEnabled(false);
  glm::vec3 p = GetTransform().Position();
  lineRenderer->SetPosition(0, p);
  lineRenderer->SetPosition(1, p);
  // Without a level asset there is no ghost, which is why every later use of it tests for null.
  if (LevelManager::instance && LevelManager::instance->levelAsset) {
    auto& asset = *LevelManager::instance->levelAsset;
    lineRenderer->material = asset.greenDotLineMat;
    tempGhostObject = &engine::Instantiate(asset.ghostObjectTemplate);
    tempGhostObject->SetName("Ghost Object");
    tempGhostObject->SetActive(false);
    // In the player's colour: a white ghost vanishes on the light themes.
    if (auto* ghost = tempGhostObject->GetComponentInChildren<engine::MeshRenderer>(true)) {
      glm::vec4 c = CubeLook::Current(BlockType::Player).colour;
      ghost->material().color = {c.r, c.g, c.b, kGhostAlpha};
    }
  }
  lineRenderer->textureMode = engine::LineRenderer::TextureMode::Tile;
  lineRenderer->startWidth = lineRenderer->endWidth = kLineWidth;
  // Set last, because the drag and release handlers use the line renderer without a null test and
  // rely on this flag instead.
  setUp_ = true;
}

// Reads the pointer at the depth stored by the press, so the cube moves in a plane at a constant
// distance from the camera. With no main camera it yields the origin.
glm::vec3 DragableController::GetMouseWorldPos() const {
  engine::Camera* cam = engine::Camera::Main();
  glm::vec2 p = engine::Input::PointerPosition();
  return cam ? cam->ScreenToWorldPoint({p.x, p.y, mZCoord}) : glm::vec3(0.0f);
}

// The scale at the time of the call is taken as the full size, so set it beforehand: a scale of 1
// starts at 0.55 and grows back to 1, with OutBack running slightly past it. The tween is kept so
// that a press can finish it early.
void DragableController::PlayArrival() {
  engine::Transform& t = GetTransform();
  const glm::vec3 rest = t.LocalScale();
  t.SetLocalScale(rest * kArrivalScale);
  arrival_ = engine::Scale(t, rest, kArrivalSeconds).SetEase(engine::Ease::OutBack);
}

void DragableController::SetCastsShadow(bool casts) {
  if (auto* r = GetComponent<engine::MeshRenderer>()) r->castShadows = casts;
}

void DragableController::OnMouseDown() {
  if (!isInteractable || isPlaced) return;
  arrival_.Kill(true);  // a cube picked up at once is at its full size
  // Carried high, its shadow would fall off the board; the ghost marks where it lands.
  SetCastsShadow(false);
  if (BlockGrid::instance) BlockGrid::instance->ShowTutorialHandNew(false);
  if (engine::Camera* cam = engine::Camera::Main()) mZCoord = cam->WorldToScreenPoint(GetTransform().Position()).z;
  mOffset =
      GetTransform().Position() + glm::vec3(0, kLiftHeight, 0) + glm::vec3(0, 0, kLiftForward) - GetMouseWorldPos();
  if (tray) tray->OnDragStarted.Raise();
}

void DragableController::OnMouseDrag() {
  if (!isInteractable || !setUp_) return;
  GetTransform().SetPosition(GetMouseWorldPos() + mOffset);
  glm::vec3 origin = GetTransform().Position() + glm::vec3(0, kRayHeight, 0);
  if (!engine::Physics::Raycast(origin, {0, -1, 0}, engine::Physics::kInfinity, layerMask, raycastHit)) return;
  int layer = raycastHit.object->Layer();
  if (layer == static_cast<int>(kTileLayer)) {
    targetObject = raycastHit.object;
    auto* tile = raycastHit.object->GetComponent<Block>();
    if (tile && tile->Type() == BlockType::Null)
      OnAvailable();
    else
      NotAvailable();
  } else if (layer == static_cast<int>(kBlockingLayer)) {
    NotAvailable();
  }
}

void DragableController::OnAvailable() {
  if (!lineRenderer->Enabled()) lineRenderer->SetEnabled(true);
  lineRenderer->SetPosition(0, GetTransform().Position());
  lineRenderer->SetPosition(1, raycastHit.point);
  lineRenderer->startColor = lineRenderer->endColor = kAvailableColour;
  lineRenderer->overTheScene = false;
  if (tempGhostObject) {
    tempGhostObject->SetActive(true);
    tempGhostObject->GetTransform().SetPosition(raycastHit.transform->Position() + glm::vec3(0, kGhostHeight, 0));
  }
}

void DragableController::NotAvailable() {
  if (!lineRenderer->Enabled()) lineRenderer->SetEnabled(true);
  lineRenderer->SetPosition(0, GetTransform().Position());
  lineRenderer->SetPosition(1, raycastHit.point);
  lineRenderer->startColor = kRefusedStart;
  lineRenderer->endColor = kRefusedEnd;
  // Over a taken tile the line ends inside the cube standing there and the
  // carried cube hides the rest: a refusal is drawn through both.
  lineRenderer->overTheScene = true;
  if (tempGhostObject) tempGhostObject->SetActive(false);
  targetObject = nullptr;
}

void DragableController::OnMouseUp() {
  if (isPlaced || !setUp_) return;
  if (tray) tray->OnDragReleased.Raise();
  // The tile must still be there and empty at the moment of the release, and
  // the press must have been let go, not taken away (a cancelled touch).
  engine::GameObject* target = targetObject.Get();
  Block* tile = target ? target->GetComponent<Block>() : nullptr;
  if (tile && tile->Type() == BlockType::Null && !engine::Input::PointerCancelled()) {
    SendBevelCubeToBlockGrid();
    tile->TriggerOnMouse(Owner(), weight);
    isPlaced = true;
    if (tray) tray->OnCubeDropped.Raise();
  } else {
    ResetBevelCube();
  }
}

void DragableController::SendBevelCubeToBlockGrid() {
  isInteractable = false;
  if (BlockGrid::instance) {
    auto& slots = BlockGrid::instance->startingBlockAreaObjList;
    // The slot is found through the cube's current parent, so this has to come before the cube is
    // moved under the tile.
    if (engine::Transform* parent = GetTransform().Parent()) {
      auto it = std::find(slots.begin(), slots.end(), &parent->Owner());
      if (it != slots.end()) slots.erase(it);
    }
  }
  SetCastsShadow(true);
  engine::Transform& t = GetTransform();
  t.SetParent(&targetObject->GetTransform(), true);
  t.SetLocalScale({0, 2.5f, 0});
  engine::LocalMove(t, glm::vec3(0, 0.5f, 0), kDropSeconds);
  lineRenderer->SetEnabled(false);
  if (tempGhostObject) tempGhostObject->SetActive(false);
}

void DragableController::ResetBevelCube() {
  if (tray) tray->OnCubeReturned.Raise();
  isInteractable = false;
  SetCastsShadow(true);
  engine::Transform& t = GetTransform();
  // The cube stayed a child of its slot during the drag, so local zero is its resting place.
  // Presses are ignored for the 0.2 seconds of the glide, until the callback turns them on again.
  engine::LocalMove(t, glm::vec3(0.0f), kReturnSeconds).OnComplete([this] { isInteractable = true; });
  lineRenderer->SetEnabled(false);
  if (tempGhostObject) tempGhostObject->SetActive(false);
}

}  // namespace game
