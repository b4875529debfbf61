/*
 * Finds the nearest box along a ray by testing each eligible collider in its own local space,
 * where the box is axis-aligned, and then measuring the hit in world space. The best distance
 * starts at maxDistance and shrinks with each accepted hit, so the last one written is the
 * nearest. When nothing is hit, the caller's RaycastHit stays untouched.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace engine {
namespace {

// Slab test in the box's local space; returns the entry parameter along the ray.
bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& lo, const glm::vec3& hi, float& tHit) {
  // Starting at 0 rejects boxes behind the origin and makes a ray that begins inside a box hit at
  // t = 0.
  float tMin = 0.0f, tMax = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this slab never crosses its faces, so it can hit only if it starts between
    // them.
    if (std::abs(d[a]) < 1e-12f) {
      if (o[a] < lo[a] || o[a] > hi[a]) return false;
      continue;
    }
    float inv = 1.0f / d[a];
    float t0 = (lo[a] - o[a]) * inv, t1 = (hi[a] - o[a]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    // Example: x spans t 2..4 and y spans 5..6, so tMin 5 exceeds tMax 4 and the ray misses.
    if (tMin > tMax) return false;
  }
  tHit = tMin;
  return true;
}

}  // namespace

bool Physics::Raycast(const World& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit) {
  float len = glm::length(direction);
  if (len < 1e-12f) return false;
  glm::vec3 dir = direction / len;
  bool found = false;
  float best = maxDistance;
  world.ForEachBehaviour<BoxCollider>([&](BoxCollider& c) {
    if (!c.IsActiveAndEnabled()) return;
    GameObject& obj = c.Owner();
    int layer = obj.Layer();
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return;
    glm::mat4 toLocal = obj.GetTransform().WorldToLocal();
    glm::vec3 lo = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
    // w = 0 keeps the object's translation out of the direction.
    glm::vec3 ld = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
    glm::vec3 half = glm::abs(c.size) * 0.5f;
    float t;
    if (!RayBox(lo, ld, c.center - half, c.center + half, t)) return;
    glm::vec3 worldPoint = glm::vec3(obj.GetTransform().LocalToWorld() * glm::vec4(lo + ld * t, 1.0f));
    float dist = glm::length(worldPoint - origin);
    // Only a greater distance is rejected, so on a tie the collider created later wins.
    if (dist > best) return;
    best = dist;
    found = true;
    hit.point = worldPoint;
    hit.distance = dist;
    hit.object = &obj;
    hit.collider = &c;
    hit.transform = &obj.GetTransform();
  });
  return found;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit) {
  World* w = World::Current();
  return w && Raycast(*w, origin, direction, maxDistance, layerMask, hit);
}

}  // namespace engine
