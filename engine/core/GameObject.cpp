/*
 * Works out whether an object is active by walking up its parents on each call, and tells the
 * world when a component is attached or the active flag changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (!t->Owner().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Taken before the flag flips, since the walk reads activeSelf_.
  bool was = ActiveInHierarchy();
  activeSelf_ = active;
  world_->OnActivationChanged(*this, was);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // Until this line owner_ is null, so a component's constructor must not call Owner().
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(ref);
}

}  // namespace engine
