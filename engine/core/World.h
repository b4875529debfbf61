#pragma once
// The scene: owns every GameObject (slots with generations, so stale handles
// are caught), runs the lifecycle phases in creation order, defers destruction
// to the end of the frame and hosts the timed routines.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Random.h"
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

  // The most recently created world still alive (for code that has no object
  // to ask, such as the main camera's lookup).
  static World* Current() { return current_; }
  static bool IsAliveInCurrent(ObjectId id) { return current_ && current_->IsAlive(id); }
  // Whether `world` names a world that is alive now; never dereferences it, so
  // a handle may keep the address of a world that has since gone.
  static bool Exists(const World* world) {
    for (const World* w = firstLive_; w; w = w->nextLive_)
      if (w == world) return true;
    return false;
  }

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
  // The run's random stream, which the Runtime shares so one seed replays
  // everything; a bare world has a fixed-seed stream of its own.
  Random& Rand() { return sharedRandom_ ? *sharedRandom_ : ownRandom_; }
  void ShareRandom(Random& random) { sharedRandom_ = &random; }
  // Changes whenever a behaviour is attached or destroyed, so systems may keep
  // filtered lists of behaviours and rebuild them only then.
  uint64_t BehaviourEpoch() const { return behaviourEpoch_; }
  std::vector<GameObject*> Roots() const;
  size_t ObjectCount() const { return liveCount_; }

  // Creation order. Behaviours attached during the walk are visited too.
  template <class T, class F>
  void ForEachBehaviour(F&& f) const {
    const std::vector<void*>& items = TypeList(&typeKey_<T>, &CastTo<T>);
    for (size_t i = 0; i < items.size(); ++i) f(*static_cast<T*>(items[i]));
  }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    const std::vector<void*>& items = TypeList(&typeKey_<T>, &CastTo<T>);
    for (void* item : items) {
      auto* t = static_cast<T*>(item);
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
  void RunPhase(size_t phase, unsigned char idleBit, void (Behaviour::*hook)());
  static bool CreatedBefore(const Behaviour* a, const Behaviour* b);
  static void MergeInCreationOrder(std::vector<Behaviour*>& list, const std::vector<Behaviour*>& started);
  // After destroys: the derived lists drop what behaviours_ no longer holds.
  void RebuildDerivedLists();

  // Behaviours of one type, for ForEachBehaviour: built on first use, kept up
  // to date as behaviours attach, rebuilt after any destroy. Casts once per
  // behaviour, not once per walk.
  using Cast = void* (*)(Behaviour*);
  struct TypeEntry {
    const void* key;
    Cast cast;
    std::vector<void*> items;  // the T* of each match
  };
  template <class T>
  static inline char typeKey_ = 0;  // its address names T; writable, so never merged
  template <class T>
  static void* CastTo(Behaviour* b) {
    return dynamic_cast<T*>(b);
  }
  const std::vector<void*>& TypeList(const void* key, Cast cast) const;

  static inline World* current_ = nullptr;
  // Every live world, newest first, linked through the worlds themselves so
  // keeping the list allocates nothing. A process-wide registry on purpose:
  // it is what lets a handle outlive its world safely.
  static inline World* firstLive_ = nullptr;
  World* nextLive_ = nullptr;
  // Generations come from one process-wide counter, so an id from an earlier
  // world never matches a slot of a later one.
  static inline uint32_t nextGeneration_ = 1;

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t liveCount_ = 0;
  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  // Subsets of behaviours_, in its order, so a frame costs what the behaviours
  // that act cost: those not started yet, and per phase the started ones that
  // may still override the hook (a behaviour joins the phases when it starts,
  // at its creation-order place, and leaves one once the base hook ran).
  std::vector<Behaviour*> unstarted_;
  bool unstartedUnsorted_ = false;  // sleepers were woken onto its end
  // Unstarted behaviours of objects not active in the hierarchy (a hidden
  // screen's widgets): left out of the per-frame start check until something
  // is activated, so a large hidden screen costs no frame anything.
  std::vector<Behaviour*> dormant_;
  std::array<std::vector<Behaviour*>, 3> phases_;  // Update, LateUpdate, OnGui
  std::vector<Behaviour*> justStarted_;            // this frame's starts, merged into phases_ after them
  mutable std::vector<std::unique_ptr<TypeEntry>> typeLists_;
  mutable bool typeListsStale_ = false;
  // Epochs come from one process-wide counter, so two worlds never share one.
  static inline uint64_t lastEpoch_ = 0;
  uint64_t behaviourEpoch_ = ++lastEpoch_;
  std::vector<std::pair<ObjectId, Behaviour*>> pendingAwake_;
  std::vector<ObjectId> pendingDestroy_;
  int buildDepth_ = 0;
  Random* sharedRandom_ = nullptr;
  Random ownRandom_{1};
  bool compactBehaviours_ = false;
  RoutineScheduler routines_;
};

}  // namespace engine
