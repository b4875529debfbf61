#pragma once
// A weak handle to a scene object or one of its components. It tests false once
// the object is gone (destroyed at the end of a frame, or by a scene load, or
// with its world), even if the slot has been reused, because ids carry a
// generation. It asks the world its object was made in, not the newest one.
#include <cassert>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) {
      id_ = IdOf(*object);
      world_ = &WorldOf(*object);
    }
  }
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.Id()), ptr_(other.Raw()), world_(other.HomeWorld()) {}

  // Generations are unique across worlds, so a later world built at the
  // address of a gone one still answers false for this id.
  bool IsAlive() const { return ptr_ && World::Exists(world_) && world_->IsAlive(id_); }
  explicit operator bool() const { return IsAlive(); }

  T* Get() const { return IsAlive() ? ptr_ : nullptr; }
  T* operator->() const {
    assert(IsAlive() && "Ref used after its object was destroyed");
    return ptr_;
  }
  T& operator*() const { return *operator->(); }

  ObjectId Id() const { return id_; }
  T* Raw() const { return ptr_; }
  // The world the object was made in (possibly gone: test with World::Exists).
  World* HomeWorld() const { return world_; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_ && a.ptr_ == b.ptr_; }

 private:
  static ObjectId IdOf(const GameObject& o) { return o.Id(); }
  static ObjectId IdOf(const Component& c) { return c.Owner().Id(); }
  static World& WorldOf(const GameObject& o) { return o.GetWorld(); }
  static World& WorldOf(const Component& c) { return c.Owner().GetWorld(); }

  ObjectId id_;
  T* ptr_ = nullptr;
  World* world_ = nullptr;
};

}  // namespace engine
