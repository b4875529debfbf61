/*
 * Forwards routine calls to the scheduler of the world that owns this behaviour's object, so the
 * behaviour keeps no list itself.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && Owner().ActiveInHierarchy(); }

// A refused start returns a handle that tests false, and the routine is destroyed without having
// run.
RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // Like a deactivated host, an inactive one cannot run routines.
  if (!Owner().ActiveInHierarchy() || Owner().IsDestroying()) return {};
  return Owner().GetWorld().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Owner().GetWorld().Routines().Stop(handle); }
void Behaviour::StopAllRoutines() { Owner().GetWorld().Routines().StopAllOf(*this); }

}  // namespace engine
