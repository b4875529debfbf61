#include "engine/input/PointerRouter.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Camera.h"

namespace engine {
namespace {

template <class F>
void ForBehaviours(World& world, ObjectId id, F&& f) {
  GameObject* object = world.Find(id);
  if (!object) return;
  // Copy: a handler may add components.
  std::vector<Behaviour*> targets;
  for (const auto& c : object->Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->Enabled()) targets.push_back(b);
  for (Behaviour* b : targets) {
    // A handler can destroy the object at once, for example through DestroyEverything, which would
    // leave the remaining pointers dangling.
    if (!world.IsAlive(id)) return;
    f(*b);
  }
}

}  // namespace

void PointerRouter::Dispatch(World& world, const InputFrame& input, bool pressTakenByUi) {
  if (input.pointerPressed) {
    pressed_ = {};
    if (Camera* cam = pressTakenByUi ? nullptr : Camera::Main()) {
      Ray ray = cam->ScreenPointToRay(input.pointer);
      RaycastHit hit;
      uint32_t mask = Physics::kAllLayers & ~(1u << kIgnoreRaycastLayer);
      if (Physics::Raycast(world, ray.origin, ray.direction, cam->farClip, mask, hit) &&
          hit.object->ActiveInHierarchy()) {
        pressed_ = hit.object->Id();
        pressFrame_ = Time::FrameCount();
        ForBehaviours(world, pressed_, [](Behaviour& b) { b.OnMouseDown(); });
      }
    }
  }
  if (pressed_ && input.pointerHeld && Time::FrameCount() > pressFrame_)
    ForBehaviours(world, pressed_, [](Behaviour& b) { b.OnMouseDrag(); });
  if (pressed_ && input.pointerReleased) {
    ObjectId released = pressed_;
    pressed_ = {};
    ForBehaviours(world, released, [](Behaviour& b) { b.OnMouseUp(); });
  }
}

}  // namespace engine
