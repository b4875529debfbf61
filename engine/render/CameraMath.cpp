/*
 * Inverts a camera pose into a view matrix and maps points between world space and pixels, with
 * clip depth running from -1 to 1. ScreenToWorld undoes WorldToScreen when both get the same
 * matrices and viewport, because both carry z as eye-space distance and not as a depth-buffer
 * value.
 */
#include "engine/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 ViewFromPose(const glm::vec3& position, const glm::quat& rotation) {
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::inverse(pose);
}

glm::mat4 PerspectiveLH(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspectiveLH_NO(glm::radians(verticalFovDegrees), aspect, nearPlane, farPlane);
}

glm::vec3 WorldToScreen(const glm::vec3& world, const glm::mat4& view, const glm::mat4& projection,
                        const glm::vec2& viewportSize) {
  const glm::vec4 eye = view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection * eye;
  // With PerspectiveLH, clip.w equals eye.z: a point in the eye's own plane divides by zero and
  // one behind the camera comes out mirrored, which the sign of the returned z reveals.
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc * 0.5f + 0.5f) * viewportSize, eye.z};
}

glm::vec3 ScreenToWorld(const glm::vec3& screen, const glm::mat4& view, const glm::mat4& projection,
                        const glm::vec2& viewportSize) {
  const glm::vec2 ndc = glm::vec2(screen) / viewportSize * 2.0f - 1.0f;
  const glm::mat4 inverseProjection = glm::inverse(projection);
  auto unproject = [&](float ndcZ) {
    const glm::vec4 p = inverseProjection * glm::vec4(ndc, ndcZ, 1.0f);
    return glm::vec3(p) / p.w;
  };
  // Through the near and far planes, so perspective and orthographic both work.
  const glm::vec3 nearPoint = unproject(-1.0f);
  const glm::vec3 farPoint = unproject(1.0f);
  // Eye z changes linearly along the line between the two points: near 1, far 101 and z 26 give t
  // = 0.25.
  const float t = (screen.z - nearPoint.z) / (farPoint.z - nearPoint.z);
  const glm::vec3 eye = nearPoint + (farPoint - nearPoint) * t;
  return glm::vec3(glm::inverse(view) * glm::vec4(eye, 1.0f));
}

glm::vec3 CameraPosition(const glm::mat4& view) { return glm::vec3(glm::inverse(view)[3]); }

}  // namespace engine
