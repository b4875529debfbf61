#pragma once
// The base of everything attached to a GameObject. A component is owned by its
// object and dies with it; code that keeps one across frames holds a Ref.
namespace engine {

class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

}  // namespace engine
