#pragma once
// Camera maths for the left-handed world (+x right, +y up, +z away from the
// viewer): view and projection matrices and conversions between world points
// and screen pixels (origin bottom-left). Free functions, no state.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The camera looks along rotation * +z with rotation * +y up.
glm::mat4 ViewFromPose(const glm::vec3& position, const glm::quat& rotation);
glm::mat4 PerspectiveLH(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);

// (x, y) in pixels, z = distance in front of the camera along its forward axis.
glm::vec3 WorldToScreen(const glm::vec3& world, const glm::mat4& view, const glm::mat4& projection,
                        const glm::vec2& viewportSize);
// The world point under pixel (x, y) at distance z along the camera's forward axis.
glm::vec3 ScreenToWorld(const glm::vec3& screen, const glm::mat4& view, const glm::mat4& projection,
                        const glm::vec2& viewportSize);
// Where the camera sits, recovered from its view matrix.
glm::vec3 CameraPosition(const glm::mat4& view);

}  // namespace engine
