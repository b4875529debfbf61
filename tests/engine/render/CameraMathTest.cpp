/*
 * Checks the projection helpers with plain matrix arithmetic: ViewFromPose and the projection
 * matrices feed WorldToScreen, whose pixel position and depth are compared with values worked out
 * separately, and ScreenToWorld must then lead back to the starting point.
 */
#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr glm::vec2 kViewport{540, 960};

TEST(CameraMath, LeftHandedCameraLooksAlongPlusZ) {
  const glm::mat4 view = engine::ViewFromPose({0, 0, 0}, glm::quat(1, 0, 0, 0));
  const glm::mat4 proj = engine::PerspectiveLH(60, kViewport.x / kViewport.y, 0.3f, 100);
  const glm::vec3 centre = engine::WorldToScreen({0, 0, 5}, view, proj, kViewport);
  // The point lies on the view axis, so it lands at half the viewport, 540 / 2 and 960 / 2. Its z
  // comes back as the distance along that axis, 5, not as a normalised depth.
  EXPECT_NEAR(centre.x, 270, 1e-3f);
  EXPECT_NEAR(centre.y, 480, 1e-3f);
  EXPECT_NEAR(centre.z, 5, 1e-5f);
  const glm::vec3 rightUp = engine::WorldToScreen({1, 1, 5}, view, proj, kViewport);
  EXPECT_GT(rightUp.x, 270);
  EXPECT_GT(rightUp.y, 480) << "screen y grows upwards";
}

TEST(CameraMath, ScreenToWorldInvertsWorldToScreen) {
  const glm::quat tilt = glm::quatLookAtLH(glm::normalize(glm::vec3(0.2f, -1.0f, 0.8f)), {0, 1, 0});
  const glm::vec3 eye(0.5f, 8, -6);
  const glm::mat4 view = engine::ViewFromPose(eye, tilt);
  // An orthographic projection leaves clip w at 1, so a distance read from w would pass with the
  // perspective camera and fail here.
  const struct {
    const char* name;
    glm::mat4 projection;
  } cameras[] = {{"perspective", engine::PerspectiveLH(50, kViewport.x / kViewport.y, 0.3f, 100)},
                 {"orthographic", glm::orthoLH_NO(-3.0f, 3.0f, -5.0f, 5.0f, 0.1f, 50.0f)}};
  for (const auto& [name, proj] : cameras) {
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(-2, 0.5f, 3), glm::vec3(1.5f, 1.2f, -1)}) {
      const glm::vec3 screen = engine::WorldToScreen(world, view, proj, kViewport);
      const float forwardDistance = glm::dot(world - eye, tilt * glm::vec3(0, 0, 1));
      EXPECT_NEAR(screen.z, forwardDistance, 1e-3f) << name;
      const glm::vec3 back = engine::ScreenToWorld(screen, view, proj, kViewport);
      EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << name;
    }
  }
  EXPECT_NEAR(glm::distance(engine::CameraPosition(view), eye), 0.0f, 1e-4f);
}

}  // namespace
