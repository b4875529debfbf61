#pragma once
// A weak handle to one running tween of the current TweenManager: a pool index
// plus the generation of the tween that holds it. Copies are cheap; a handle to
// a finished or killed tween is inert (IsActive false, setters do nothing).
#include <cstdint>

#include "engine/core/ObjectId.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Curve;

class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  // complete: jump to the end value, run OnUpdate once there, then OnComplete.
  // Otherwise stop where it is, with no completion.
  void Kill(bool complete = false);

  Tween& SetEase(Ease ease);
  Tween& SetEase(const Curve& curve);
  // count: total cycles, -1 for endless.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // Unscaled tweens ignore the time scale (menus while the game is paused).
  Tween& SetUpdate(bool unscaledTime);
  // Written values are rounded to whole numbers.
  Tween& SetSnapping(bool snapping);
  Tween& SetTarget(ObjectId target);
  // Callbacks may create and kill tweens, this one included, but must not
  // replace themselves while running.
  Tween& OnUpdate(TweenCallback callback);
  Tween& OnComplete(TweenCallback callback);

  ObjectId Target() const;

  uint32_t Index() const { return index_; }
  uint32_t Generation() const { return generation_; }
  friend bool operator==(Tween, Tween) = default;

 private:
  friend class TweenManager;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0 never names a tween
};

}  // namespace engine
