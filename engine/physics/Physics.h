#pragma once
// Ray casts against the box colliders of a world.
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

namespace engine {

class World;
class GameObject;
class BoxCollider;
class Transform;

struct RaycastHit {
  glm::vec3 point{0.0f};
  float distance = 0.0f;
  GameObject* object = nullptr;
  BoxCollider* collider = nullptr;
  Transform* transform = nullptr;
};

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit on an active, enabled collider whose layer is in the mask.
  static bool Raycast(const World& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit);
  // Same on the current world.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit);
};

}  // namespace engine
