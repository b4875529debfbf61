#pragma once
// Makes a tray cube draggable: a press lifts it to follow the pointer, a guide
// line and a ghost show where it would land, and the release drops it on the
// empty tile under it or sends it back to its slot.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

namespace engine {
class LineRenderer;
}

namespace game {

class StartingDragArea;

class DragableController : public engine::Behaviour {
 public:
  static constexpr uint32_t kTileLayer = 6;
  static constexpr uint32_t kBlockingLayer = 8;
  static constexpr float kLiftHeight = 2.0f;
  static constexpr float kLiftForward = 3.0f;
  static constexpr float kRayHeight = 1000.0f;
  static constexpr float kLineWidth = 0.4f;
  static constexpr float kGhostHeight = 0.2f;
  static constexpr float kGhostAlpha = 0.6f;
  static constexpr float kDropSeconds = 0.1f;
  static constexpr float kReturnSeconds = 0.2f;
  // A cube arriving in the tray pops up from part of its size; big enough from
  // the first frame to be picked up.
  static constexpr float kArrivalScale = 0.55f;
  static constexpr float kArrivalSeconds = 0.28f;

  glm::vec3 mOffset{0.0f};
  float mZCoord = 0.0f;
  bool isInteractable = false;
  bool isPlaced = false;
  engine::RaycastHit raycastHit;
  uint32_t layerMask = 0;
  engine::LineRenderer* lineRenderer = nullptr;
  engine::GameObject* tempGhostObject = nullptr;
  // The tile last under the cube: an object of the board, which the cube is
  // not part of, so its liveness is asked through the handle.
  engine::Ref<engine::GameObject> targetObject;
  int weight = 0;
  StartingDragArea* tray = nullptr;  // the tray that made this cube; it tells the others how the drag goes

  void Start() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

  glm::vec3 GetMouseWorldPos() const;
  void OnAvailable();
  void NotAvailable();
  void ResetBevelCube();
  void SendBevelCubeToBlockGrid();
  void PlayArrival();

 private:
  void SetCastsShadow(bool casts);

  bool setUp_ = false;
  engine::Tween arrival_;
};

}  // namespace game
