/*
 * Owns its objects through reusable slots and takes their behaviours from attachment to
 * destruction. Attaching adds a behaviour to behaviours_, the master list in creation order, and
 * wakes it at once or when the outermost build scope closes. RunStarts starts woken ones and
 * merges them into the phase lists that the per-frame runs walk. Destroy only queues an object;
 * FlushDestroyed runs its OnDestroy hooks, frees it, then compacts the master list and rebuilds
 * the lists derived from it.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace engine {

World::World() {
  current_ = this;
  nextLive_ = firstLive_;
  firstLive_ = this;
  behaviours_.reserve(1024);
}

World::~World() {
  DestroyEverything();
  routines_.StopAll();
  World** link = &firstLive_;
  while (*link != this) link = &(*link)->nextLive_;
  *link = nextLive_;
  // An older world that is still alive becomes the current one again.
  if (current_ == this) current_ = firstLive_;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  // A fresh generation makes old ids to a reused slot fail: if slot 3 goes from generation 7 to
  // 12, the id {3, 7} is no longer alive.
  slot.generation = nextGeneration_++;
  slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, std::move(name));
  ++liveCount_;
  GameObject& object = *slot.object;
  // Keeps the local values, so the default local pose puts a new child at its parent.
  if (parent) object.GetTransform().SetParent(parent, false);
  return object;
}

bool World::IsAlive(ObjectId id) const {
  return id.index < slots_.size() && slots_[id.index].object && slots_[id.index].generation == id.generation;
}

GameObject* World::Find(ObjectId id) const { return IsAlive(id) ? slots_[id.index].object.get() : nullptr; }

GameObject& World::Instantiate(const Template& recipe, Transform* parent) {
  // The build scope holds back Awake until the recipe has filled the whole tree.
  BeginBuild();
  GameObject& root = CreateObject(recipe.name, parent);
  if (recipe.build) recipe.build(root);
  EndBuild();
  return root;
}

GameObject& World::Instantiate(const Template& recipe, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  BeginBuild();
  GameObject& root = CreateObject(recipe.name, parent);
  if (recipe.build) recipe.build(root);
  // Set before the scope closes, so Awake sees the final pose; the values are world-space even
  // under a parent.
  root.GetTransform().SetPosition(position);
  root.GetTransform().SetRotation(rotation);
  EndBuild();
  return root;
}

void World::OnComponentAttached(Component& component) {
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (!behaviour) return;
  // The index is both the place in behaviours_ and the age that ordering compares.
  behaviour->listIndex_ = behaviours_.size();
  behaviours_.push_back(behaviour);
  behaviourEpoch_ = ++lastEpoch_;
  unstarted_.push_back(behaviour);
  if (!typeListsStale_)
    for (auto& entry : typeLists_)
      if (void* t = entry->cast(behaviour)) entry->items.push_back(t);
  if (buildDepth_ > 0) {
    // The id goes along so EndBuild can check the owner before touching the pointer.
    pendingAwake_.emplace_back(component.Owner().Id(), behaviour);
  } else if (component.Owner().ActiveInHierarchy()) {
    Awaken(*behaviour);
  }
}

void World::Awaken(Behaviour& behaviour) {
  if (behaviour.awoken_) return;
  // Set first, so an Awake that reactivates its own object cannot run twice.
  behaviour.awoken_ = true;
  behaviour.Awake();
}

void World::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Awake may instantiate more; those run their own build scope.
  std::vector<std::pair<ObjectId, Behaviour*>> pending;
  // Emptied before any Awake runs, because a build scope opened there fills and drains this same
  // list.
  pending.swap(pendingAwake_);
  for (auto [id, b] : pending) {
    if (!IsAlive(id)) continue;  // destroyed while being built
    // A behaviour on an inactive object is dropped here; AwakeTree wakes it on activation.
    if (b->Owner().ActiveInHierarchy() && !b->Owner().IsDestroying()) Awaken(*b);
  }
}

void World::AwakeTree(GameObject& object) {
  // A child that is itself switched off keeps its whole subtree asleep until it is activated.
  if (!object.ActiveSelf()) return;
  for (const auto& c : object.Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) Awaken(*b);
  // Copy: Awake may reparent children.
  std::vector<Transform*> children = object.GetTransform().Children();
  for (Transform* child : children) AwakeTree(child->Owner());
}

void World::StopRoutinesInTree(GameObject& object) {
  for (const auto& c : object.Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_.StopAllOf(*b);
  for (Transform* child : object.GetTransform().Children()) StopRoutinesInTree(child->Owner());
}

void World::OnActivationChanged(GameObject& object, bool wasActiveInHierarchy) {
  bool now = object.ActiveInHierarchy();
  if (now == wasActiveInHierarchy) return;
  if (now) {
    if (buildDepth_ == 0) AwakeTree(object);
    if (!dormant_.empty()) {
      // All sleepers go back, not only this tree's; RunStarts parks those still inactive again.
      unstarted_.insert(unstarted_.end(), dormant_.begin(), dormant_.end());
      dormant_.clear();
      unstartedUnsorted_ = true;
    }
  } else {
    StopRoutinesInTree(object);
  }
}

void World::RunStarts() {
  // Woken sleepers were appended after younger behaviours; Start runs in
  // creation order like every other phase.
  if (unstartedUnsorted_) {
    std::sort(unstarted_.begin(), unstarted_.end(), CreatedBefore);
    unstartedUnsorted_ = false;
  }
  // Starts may create objects whose Start must also run before the first frame,
  // so the loop runs to the end of a list that may grow.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Behaviour* b = unstarted_[i];
    // A disabled behaviour stays listed and is tested again on the next call, while an inactive
    // one is parked in dormant_ until some object activates.
    if (b->started_ || !b->enabled_ || b->Owner().IsDestroying()) continue;
    if (!b->awoken_ || !b->Owner().ActiveInHierarchy()) {
      dormant_.push_back(b);
      unstarted_[i] = nullptr;
      continue;
    }
    b->started_ = true;
    justStarted_.push_back(b);
    b->Start();
  }
  std::erase_if(unstarted_, [](const Behaviour* b) { return !b || b->started_; });
  if (justStarted_.empty()) return;
  // One woken mid-loop by a Start may be older than those started before it.
  if (!std::is_sorted(justStarted_.begin(), justStarted_.end(), CreatedBefore))
    std::sort(justStarted_.begin(), justStarted_.end(), CreatedBefore);
  // A started behaviour joins every phase; RunPhase later removes it where its idle bit is set.
  for (auto& phase : phases_) MergeInCreationOrder(phase, justStarted_);
  justStarted_.clear();
}

// Compaction renumbers but keeps the relative order, so the comparison holds across flushes.
bool World::CreatedBefore(const Behaviour* a, const Behaviour* b) { return a->listIndex_ < b->listIndex_; }

// Both lists are in creation order; merged from the back, in place, so only a
// list outgrowing its capacity allocates.
void World::MergeInCreationOrder(std::vector<Behaviour*>& list, const std::vector<Behaviour*>& started) {
  if (list.empty() || CreatedBefore(list.back(), started.front())) {
    list.insert(list.end(), started.begin(), started.end());  // the usual case: all younger
    return;
  }
  size_t kept = list.size();
  size_t added = started.size();
  list.resize(kept + added);
  size_t write = kept + added;
  // With indices 1 and 5 listed and 3 started, 5 moves to the last place, 3 lands before it and 1
  // never moves. Once added is 0, the rest is already in place.
  while (added > 0) {
    if (kept > 0 && list[kept - 1]->listIndex_ > started[added - 1]->listIndex_)
      list[--write] = list[--kept];
    else
      list[--write] = started[--added];
  }
}

void World::RunPhase(size_t phase, unsigned char idleBit, void (Behaviour::*hook)()) {
  std::vector<Behaviour*>& list = phases_[phase];
  const size_t count = list.size();
  bool idle = false;
  // Hooks may call Destroy, which only queues, but must not trigger a flush or RunStarts, since
  // both alter this list mid-walk.
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    if (!b->enabled_ || !b->Owner().ActiveInHierarchy()) continue;
    (b->*hook)();
    idle = idle || (b->idlePhases_ & idleBit);
  }
  // Erased after the walk so indices hold during it; the bit also keeps the behaviour out when the
  // lists are rebuilt.
  if (idle) std::erase_if(list, [idleBit](const Behaviour* b) { return b->idlePhases_ & idleBit; });
}

void World::RunUpdates() { RunPhase(0, Behaviour::kIdleUpdate, &Behaviour::Update); }
void World::RunLateUpdates() { RunPhase(1, Behaviour::kIdleLateUpdate, &Behaviour::LateUpdate); }
void World::RunGui() { RunPhase(2, Behaviour::kIdleGui, &Behaviour::OnGui); }

const std::vector<void*>& World::TypeList(const void* key, Cast cast) const {
  // Destroying a behaviour only marks the lists stale, so many deaths cost one rebuild at the next
  // query.
  if (typeListsStale_) {
    for (auto& entry : typeLists_) {
      entry->items.clear();
      for (Behaviour* b : behaviours_)
        if (b)
          if (void* t = entry->cast(b)) entry->items.push_back(t);
    }
    typeListsStale_ = false;
  }
  for (auto& entry : typeLists_)
    if (entry->key == key) return entry->items;
  // Held by pointer, so a returned list reference stays valid when typeLists_ grows, though its
  // contents still change.
  auto entry = std::make_unique<TypeEntry>(TypeEntry{key, cast, {}});
  for (Behaviour* b : behaviours_)
    if (b)
      if (void* t = cast(b)) entry->items.push_back(t);
  typeLists_.push_back(std::move(entry));
  return typeLists_.back()->items;
}

void World::RebuildDerivedLists() {
  unstarted_.clear();
  unstartedUnsorted_ = false;
  dormant_.clear();
  justStarted_.clear();  // a rebuild puts every started behaviour in its phases
  for (auto& phase : phases_) phase.clear();
  // Requires a behaviours_ without nulls; walking it in creation order leaves the new lists
  // sorted.
  for (Behaviour* b : behaviours_) {
    if (!b->started_) {
      unstarted_.push_back(b);
      continue;
    }
    if (!(b->idlePhases_ & Behaviour::kIdleUpdate)) phases_[0].push_back(b);
    if (!(b->idlePhases_ & Behaviour::kIdleLateUpdate)) phases_[1].push_back(b);
    if (!(b->idlePhases_ & Behaviour::kIdleGui)) phases_[2].push_back(b);
  }
}

void World::Destroy(GameObject& object) {
  if (object.destroying_) return;
  object.destroying_ = true;
  pendingDestroy_.push_back(object.Id());
}

void World::MarkSurvivesLoad(GameObject& object) {
  // Only whole trees survive, as the root is what the load keeps.
  Transform& root = object.GetTransform().Root();
  root.Owner().survivesLoad_ = true;
}

void World::CollectTree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) CollectTree(child->Owner(), out);
}

void World::DestroyNow(GameObject& object) {
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  // A parent outside the tree must not keep a pointer to a freed child.
  object.GetTransform().DetachFromParent();
  for (GameObject* o : tree) {
    o->destroying_ = true;
    for (const auto& c : o->Components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b) continue;
      routines_.StopAllOf(*b);
      // OnDestroy pairs with Awake: a behaviour that never awoke gets neither.
      if (b->awoken_) {
        try {
          b->OnDestroy();
        } catch (const std::exception& e) {
          Log::Error(std::string("OnDestroy of '") + o->Name() + "' threw: " + e.what());
        }
      }
      // Nulled rather than erased, so the other indices stay valid until FlushDestroyed compacts.
      if (b->listIndex_ < behaviours_.size() && behaviours_[b->listIndex_] == b) behaviours_[b->listIndex_] = nullptr;
      compactBehaviours_ = true;
      typeListsStale_ = true;
      behaviourEpoch_ = ++lastEpoch_;
    }
  }
  // Free children before parents are gone from the slots, deepest last added.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* o = *it;
    ObjectId id = o->Id();
    o->GetTransform().children_.clear();
    o->GetTransform().parent_ = nullptr;
    slots_[id.index].object.reset();
    freeSlots_.push_back(id.index);
    --liveCount_;
  }
}

void World::FlushDestroyed() {
  // Destroying may queue more (OnDestroy can destroy other objects).
  while (!pendingDestroy_.empty()) {
    // Hooks may append to pendingDestroy_ while this batch is walked, hence the swap.
    std::vector<ObjectId> batch;
    batch.swap(pendingDestroy_);
    // An id whose object already went with its parent is not found and is skipped.
    for (ObjectId id : batch)
      if (GameObject* o = Find(id)) DestroyNow(*o);
  }
  // The derived lists still point at freed behaviours here, so the rebuild must precede the next
  // phase.
  if (compactBehaviours_) {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
    RebuildDerivedLists();
    compactBehaviours_ = false;
  }
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> roots;
  for (const Slot& s : slots_)
    if (s.object && !s.object->GetTransform().Parent()) roots.push_back(s.object.get());
  return roots;
}

void World::DestroyAllExceptSurvivors() {
  for (GameObject* root : Roots())
    if (!root->survivesLoad_ && IsAlive(root->Id())) DestroyNow(*root);
  // Frees what OnDestroy hooks queued and renumbers the survivors before a new scene is built.
  FlushDestroyed();
}

void World::DestroyEverything() {
  for (GameObject* root : Roots())
    if (IsAlive(root->Id())) DestroyNow(*root);
  pendingDestroy_.clear();
  behaviours_.clear();
  behaviourEpoch_ = ++lastEpoch_;
  unstarted_.clear();
  unstartedUnsorted_ = false;
  dormant_.clear();
  justStarted_.clear();
  for (auto& phase : phases_) phase.clear();
  // Entries stay with their keys, which keeps list references handed out by TypeList valid.
  for (auto& entry : typeLists_) entry->items.clear();
  typeListsStale_ = false;
  pendingAwake_.clear();
}

}  // namespace engine
