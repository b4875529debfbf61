#pragma once
// Routes the pointer to colliders: a press picks the nearest collider under the
// main camera's ray; that object then gets drag every frame the pointer stays
// held and the release, wherever the pointer has gone. A press the UI kept for
// itself picks nothing.
#include <cstdint>

#include "engine/core/ObjectId.h"
#include "engine/input/Input.h"

namespace engine {

class World;

class PointerRouter {
 public:
  // Objects on this layer are never picked by the pointer.
  static constexpr int kIgnoreRaycastLayer = 2;

  void Dispatch(World& world, const InputFrame& input, bool pressTakenByUi = false);
  ObjectId Pressed() const { return pressed_; }

 private:
  ObjectId pressed_;
  int64_t pressFrame_ = -1;
};

}  // namespace engine
