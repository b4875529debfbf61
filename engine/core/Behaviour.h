#pragma once
// A component with game logic: the world calls its lifecycle hooks in a fixed
// order every frame and hosts the timed routines it starts.
//
// Order, per object in creation order within each phase:
//   Awake      when the object is first active in the hierarchy (for objects
//              built by a template or scene, after the whole tree is built)
//   Start      once, before the first Update in which it is active and enabled
//   per frame: Start (new ones) -> pointer events -> Update -> routines ->
//              tweens -> LateUpdate -> OnGui -> deferred destroys -> scene load
//   OnDestroy  when the object is destroyed (only if Awake ran)
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  virtual void Awake() {}
  virtual void Start() {}
  // The base hooks do nothing; once one has run, the world stops calling it.
  virtual void Update() { idlePhases_ |= kIdleUpdate; }
  virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }
  virtual void OnGui() { idlePhases_ |= kIdleGui; }
  virtual void OnDestroy() {}

  // Pointer on this object's collider: pressed on it, every frame while held
  // after that press, and released (wherever the pointer is by then).
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsActiveAndEnabled() const;

  // Runs the routine's first step now; later steps resume in the routine phase.
  // The routine stops when this behaviour's object is destroyed or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 private:
  friend class World;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  size_t listIndex_ = 0;  // position in the world's creation-order list
  static constexpr unsigned char kIdleUpdate = 1, kIdleLateUpdate = 2, kIdleGui = 4;
  unsigned char idlePhases_ = 0;  // per-frame hooks this behaviour does not override
};

}  // namespace engine
