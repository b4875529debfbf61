#pragma once
// A weak handle to a scene object or one of its components. It tests false once
// the object is gone (destroyed at the end of a frame, or by a scene load), even
// if the slot has been reused, because ids carry a generation.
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
    if (object) id_ = IdOf(*object);
  }
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.Id()), ptr_(other.Raw()) {}

  bool IsAlive() const { return ptr_ && World::IsAliveInCurrent(id_); }
  explicit operator bool() const { return IsAlive(); }

  T* Get() const { return IsAlive() ? ptr_ : nullptr; }
  T* operator->() const {
    assert(IsAlive() && "Ref used after its object was destroyed");
    return ptr_;
  }
  T& operator*() const { return *operator->(); }

  ObjectId Id() const { return id_; }
  T* Raw() const { return ptr_; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_ && a.ptr_ == b.ptr_; }

 private:
  static ObjectId IdOf(const GameObject& o) { return o.Id(); }
  static ObjectId IdOf(const Component& c) { return c.Owner().Id(); }

  ObjectId id_;
  T* ptr_ = nullptr;
};

}  // namespace engine
