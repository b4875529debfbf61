#pragma once
// A perspective camera on its object's transform, looking along +z. Converts
// between world points and screen pixels (origin bottom-left, y up, depth =
// distance along the camera's forward).
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec4 clearColor{0.2f, 0.3f, 0.4f, 1.0f};
  bool isMain = true;

  // The first active main camera of the current world, or null.
  static Camera* Main();
  // The screen the cameras project to, in pixels; set by the runtime.
  static void SetScreenSize(int width, int height);
  static glm::vec2 ScreenSize();

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

 private:
  static inline glm::vec2 screenSize_{540.0f, 960.0f};
};

}  // namespace engine
