#include <gtest/gtest.h>

#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Camera.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {
struct PhysicsTest : CoreFixture {
  GameObject& Box(const char* name, glm::vec3 pos, int layer, glm::vec3 scale = {1, 1, 1}) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(pos);
    o.GetTransform().SetLocalScale(scale);
    o.SetLayer(layer);
    o.AddComponent<BoxCollider>();
    return o;
  }
};
}  // namespace

TEST_F(PhysicsTest, DownwardRayHitsNearestBoxInMask) {
  GameObject& tile = Box("tile", {0, 0, 0}, 6, {1, 0.4f, 1});
  GameObject& blocker = Box("blocker", {0, 2, 0}, 8);
  RaycastHit hit;
  // The mask 320 is 256 + 64, that is bits 8 and 6, so both boxes are candidates and the nearer
  // one to the ray's start wins.
  ASSERT_TRUE(Physics::Raycast(world, {0, 1000, 0}, {0, -1, 0}, Physics::kInfinity, 320u, hit));
  EXPECT_EQ(hit.object, &blocker);
  // The blocker is 1 unit high and centred at y = 2, so its top is at 2.5.
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-4);

  // With bit 6 alone the ray passes through the blocker and reaches the tile, whose top is at 0.4
  // / 2 = 0.2.
  ASSERT_TRUE(Physics::Raycast(world, {0, 1000, 0}, {0, -1, 0}, Physics::kInfinity, 1u << 6, hit));
  EXPECT_EQ(hit.object, &tile);
  EXPECT_NEAR(hit.point.y, 0.2f, 1e-4) << "the tile's scaled top";

  EXPECT_FALSE(Physics::Raycast(world, {3, 1000, 0}, {0, -1, 0}, Physics::kInfinity, 320u, hit)) << "misses";
  // The nearest top is 997.5 units below the start, far beyond the limit of 10.
  EXPECT_FALSE(Physics::Raycast(world, {0, 1000, 0}, {0, -1, 0}, 10.0f, 320u, hit)) << "beyond max distance";
  blocker.SetActive(false);
  ASSERT_TRUE(Physics::Raycast(world, {0, 1000, 0}, {0, -1, 0}, Physics::kInfinity, 320u, hit));
  EXPECT_EQ(hit.object, &tile) << "inactive colliders are skipped";
}

TEST_F(PhysicsTest, ColliderCentreAndRotationAreHonoured) {
  GameObject& o = Box("cube", {0, 0, 0}, 0);
  auto* c = o.GetComponent<BoxCollider>();
  c->center = {0, 0.25f, 0};
  c->size = {1, 0.5f, 1};
  o.GetTransform().SetEulerAngles({0, 0, 90});  // its height now runs along -x
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {-10, 0, 0}, {1, 0, 0}, 100.0f, Physics::kAllLayers, hit));
  // Before the turn the box spans y from 0 to 0.5; turning by 90 about Z maps that to x from -0.5
  // to 0, so a ray coming from -10 enters at -0.5.
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-4);
}

TEST_F(PhysicsTest, PressedObjectGetsDragAndReleaseWhereverThePointerGoes) {
  struct Probe : Behaviour {
    std::vector<std::string> log;
    void OnMouseDown() override { log.push_back("down"); }
    void OnMouseDrag() override { log.push_back("drag"); }
    void OnMouseUp() override { log.push_back("up"); }
  };
  GameObject& cam = world.CreateObject("camera");
  cam.AddComponent<Camera>();
  cam.GetTransform().SetPosition({0, 0, -10});
  Camera::SetScreenSize(540, 960);
  GameObject& target = Box("target", {0, 0, 0}, 0);
  Probe& probe = target.AddComponent<Probe>();
  PointerRouter router;

  auto frame = [&](glm::vec2 p, bool pressed, bool held, bool released) {
    Time::BeginFrame(1.0f / 60);
    router.Dispatch(world, InputFrame{p, pressed, held, released, {}});
  };
  frame({270, 480}, true, true, false);  // centre of the screen: on the box
  frame({10, 10}, false, true, false);   // dragged off it
  frame({10, 10}, false, false, true);   // released elsewhere
  EXPECT_EQ(probe.log, (std::vector<std::string>{"down", "drag", "up"}));

  probe.log.clear();
  frame({10, 10}, true, true, false);  // pressing empty space picks nothing
  frame({270, 480}, false, false, true);
  EXPECT_TRUE(probe.log.empty());
}

TEST_F(PhysicsTest, CameraProjectionRoundTrips) {
  GameObject& cam = world.CreateObject("camera");
  Camera& c = cam.AddComponent<Camera>();
  cam.GetTransform().SetPosition({0, 10, -6});
  cam.GetTransform().SetEulerAngles({60, 0, 0});
  Camera::SetScreenSize(540, 960);
  // The trailing underscore keeps this point apart from the fixture's world member.
  glm::vec3 world_{1.5f, 0.2f, 2.0f};
  glm::vec3 screen = c.WorldToScreenPoint(world_);
  glm::vec3 back = c.ScreenToWorldPoint(screen);
  EXPECT_NEAR(glm::distance(back, world_), 0.0f, 1e-3f);
  // The point lies ahead of the camera, about 12.5 units along its view direction, so the depth
  // must be positive. ScreenToWorldPoint needs that depth to find the same point again.
  EXPECT_GT(screen.z, 0.0f);
}
