/*
 * Converts between world points and screen pixels using the object's position and rotation and one
 * screen size shared by all cameras. WorldToScreenPoint goes through the view and projection
 * matrices; ScreenToWorldPoint undoes it directly from the field of view, without inverting a
 * matrix. Both measure depth along the camera's forward, so the result of one can be fed to the
 * other.
 */
#include "engine/scene/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::Main() {
  World* w = World::Current();
  if (!w) return nullptr;
  Camera* found = nullptr;
  w->ForEachBehaviour<Camera>([&](Camera& c) {
    if (!found && c.isMain && c.IsActiveAndEnabled() && !c.Owner().IsDestroying()) found = &c;
  });
  return found;
}

void Camera::SetScreenSize(int width, int height) {
  // At least 1 each way, so the aspect ratio and the pixel conversions never divide by zero.
  screenSize_ = {static_cast<float>(width > 0 ? width : 1), static_cast<float>(height > 0 ? height : 1)};
}

glm::vec2 Camera::ScreenSize() { return screenSize_; }

glm::mat4 Camera::ViewMatrix() const {
  // Scale is not part of a camera's view.
  const Transform& t = GetTransform();
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  float aspect = screenSize_.x / screenSize_.y;
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix() * view;
  // In the camera's own plane w is 0 and the point has no place on screen.
  if (std::abs(clip.w) < 1e-12f) return {0.0f, 0.0f, view.z};
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x + 1.0f) * 0.5f * screenSize_.x, (ndc.y + 1.0f) * 0.5f * screenSize_.y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  float aspect = screenSize_.x / screenSize_.y;
  // Half the view's height at depth 1: about 0.577 for 60 degrees, so at depth 10 the top edge is
  // 5.77 units above the centre.
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  glm::vec2 ndc = {screen.x / screenSize_.x * 2.0f - 1.0f, screen.y / screenSize_.y * 2.0f - 1.0f};
  float depth = screen.z;
  glm::vec3 view = {ndc.x * depth * tanHalf * aspect, ndc.y * depth * tanHalf, depth};
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  glm::vec3 origin = GetTransform().Position();
  glm::vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  return {origin, glm::normalize(far - origin)};
}

}  // namespace engine
