#pragma once
// A recipe for an object tree: a named function that fills a fresh root object
// with components and children. Instantiate(template) runs it and returns the root.
#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
