#pragma once
// The scene: owns every GameObject (slots with generations, so stale handles
// are caught), runs the lifecycle phases in creation order, defers destruction
// to the end of the frame and hosts the timed routines.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectId.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Template.h"

namespace engine {

class Behaviour;

class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // The world that Ref handles test against (the most recently created one).
  static World* Current() { return current_; }
  static bool IsAliveInCurrent(ObjectId id) { return current_ && current_->IsAlive(id); }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  bool IsAlive(ObjectId id) const;
  GameObject* Find(ObjectId id) const;

  // Builds the template's tree under `parent` (or at the root). Awake runs for
  // the new tree's active behaviours once it is complete.
  GameObject& Instantiate(const Template& recipe, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& recipe, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);

  // Deferred to the end of the frame; children go with their parent.
  void Destroy(GameObject& object);
  void MarkSurvivesLoad(GameObject& object);
  // Destroys, now, every root not marked to survive (scene loads).
  void DestroyAllExceptSurvivors();
  void DestroyEverything();

  // Building scope: Awake waits until the outermost scope closes.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // Frame phases, called by the runtime in this order.
  void RunStarts();
  void RunUpdates();
  void RunRoutines() { routines_.Run(); }
  void RunLateUpdates();
  void RunGui();
  void FlushDestroyed();

  RoutineScheduler& Routines() { return routines_; }
  std::vector<GameObject*> Roots() const;
  size_t ObjectCount() const { return liveCount_; }

  template <class T, class F>
  void ForEachBehaviour(F&& f) const {
    for (Behaviour* b : behaviours_)
      if (b)
        if (auto* t = dynamic_cast<T*>(b)) f(*t);
  }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Behaviour* b : behaviours_) {
      if (!b) continue;
      if (auto* t = dynamic_cast<T*>(b))
        if (includeInactive || t->Owner().ActiveInHierarchy()) return t;
    }
    return nullptr;
  }

 private:
  friend class GameObject;
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 0;
  };

  void OnComponentAttached(Component& component);
  void OnActivationChanged(GameObject& object, bool wasActiveInHierarchy);
  void AwakeTree(GameObject& object);
  void StopRoutinesInTree(GameObject& object);
  void DestroyNow(GameObject& object);
  void CollectTree(GameObject& object, std::vector<GameObject*>& out);
  void Awaken(Behaviour& behaviour);

  static inline World* current_ = nullptr;
  // Generations come from one process-wide counter, so an id from an earlier
  // world never matches a slot of a later one.
  static inline uint32_t nextGeneration_ = 1;

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t liveCount_ = 0;
  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  std::vector<std::pair<ObjectId, Behaviour*>> pendingAwake_;
  std::vector<ObjectId> pendingDestroy_;
  int buildDepth_ = 0;
  bool compactBehaviours_ = false;
  RoutineScheduler routines_;
};

}  // namespace engine
