// CameraFollow, lookat and UIScaler: the follow step, the facing step and the
// aspect table.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "game/input/CameraFollow.h"
#include "game/input/UIScaler.h"
#include "game/input/lookat.h"

namespace {

// Absolute tolerance per component, so vector results that went through float maths need not match
// bit for bit.
constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

// The harness stays null until Boot runs, so a test has to call Boot before World().
struct ScreenUtilitiesTest : ::testing::Test {
  std::unique_ptr<engine::HeadlessHarness> harness;
  void Boot(int width = 540, int height = 960) {
    engine::Log::SetQuiet(true);
    engine::HeadlessHarness::Options o;
    o.width = width;
    o.height = height;
    // Destroys the old harness before the next one is built. Without this, make_unique would
    // construct the new one while the old one was still alive. References taken from World()
    // before a second Boot dangle afterwards.
    harness.reset();
    harness = std::make_unique<engine::HeadlessHarness>(o);
  }
  engine::World& World() { return harness->GetRuntime().GetWorld(); }
};

TEST(UIScaler, PicksTheReferenceOfTheAspectsRow) {
  using R = std::optional<glm::vec2>;
  const R tablet{{2048, 2732}}, short_{{1920, 3072}}, phone{{1404, 2496}}, tall{{1242, 2688}}, authored{};
  struct Case {
    int width, height;
    R expected;
  };
  const Case cases[] = {
      {1080, 1920, phone},    {1125, 2436, tall},   {1536, 2048, tablet}, {1440, 3200, authored}, {540, 960, phone},
      {1280, 720, tablet},    {1000, 1349, tablet}, {1000, 1350, short_}, {1000, 1620, phone},    {1000, 1800, tall},
      {1000, 2200, authored}, {0, 1920, authored},  {0, 0, authored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(game::UIScaler::ReferenceFor(c.width, c.height), c.expected);
  }
}

TEST_F(ScreenUtilitiesTest, UIScalerSetsItsCanvasScalerOnceAndKeepsTheAuthoredValueOnVeryTallScreens) {
  // 1920/1080 is about 1.78, which lands in the phone row. 3200/1440 is about 2.22, past the last
  // row, so the authored 1080x1920 must survive.
  for (auto [height, expected] : {std::pair{1920, glm::vec2(1404, 2496)}, std::pair{3200, glm::vec2(1080, 1920)}}) {
    Boot(height == 1920 ? 1080 : 1440, height);
    engine::GameObject& canvas = World().CreateObject("canvas");
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    // Must be set before UIScaler is added, because the result is checked right after
    // AddComponent, with no frame in between.
    scaler.referenceResolution = {1080, 1920};
    canvas.AddComponent<game::UIScaler>();
    EXPECT_EQ(scaler.referenceResolution, expected);
    // 1536x2048 belongs to the tablet row, so a scaler that followed the resize would change to
    // 2048x2732 in both rounds.
    harness->GetRuntime().SetScreenSize(1536, 2048);
    harness->Step();
    EXPECT_EQ(scaler.referenceResolution, expected) << "a later resize is not followed";
  }
}

TEST_F(ScreenUtilitiesTest, CameraFollowCoversItsFractionOfTheWayEachFrame) {
  // The speed acts as a fraction clamped to 0..1: 0.125 of (8, 4, -16) is (1, 0.5, -2), -1 behaves
  // like 0, and 3 stops at the goal instead of overshooting.
  struct Case {
    float smoothSpeed;
    glm::vec3 afterOneFrame;
  };
  // From the origin to a goal of (8, 4, -16): target (8, 0, -16) plus offset (0, 4, 0).
  const Case cases[] = {
      {0.125f, {1, 0.5f, -2}}, {-1.0f, {0, 0, 0}}, {0.0f, {0, 0, 0}}, {1.0f, {8, 4, -16}}, {3.0f, {8, 4, -16}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smoothSpeed);
    Boot();
    engine::GameObject& goal = World().CreateObject("goal");
    goal.GetTransform().SetPosition({8, 0, -16});
    auto& follow = World().CreateObject("follower").AddComponent<game::CameraFollow>();
    follow.target = &goal;
    follow.offset = {0, 4, 0};
    follow.smoothSpeed = c.smoothSpeed;
    harness->Step();
    ExpectNear(follow.GetTransform().Position(), c.afterOneFrame);
  }
  Boot();
  auto& follow = World().CreateObject("follower").AddComponent<game::CameraFollow>();
  engine::GameObject& goal = World().CreateObject("goal");
  goal.GetTransform().SetPosition({8, 0, 0});
  follow.target = &goal;
  // This follower keeps its default speed and offset. The expected value implies a fraction of
  // 0.125: after two frames 0.875 * 0.875 = 0.765625 of the way is left, so x is 1.875.
  harness->Step(2);
  ExpectNear(follow.GetTransform().Position(), {8 * (1 - 0.875f * 0.875f), 0, 0});
  engine::Destroy(goal);
  harness->Step();  // destroyed at the end of this frame
  // Read after the step, since the target still exists during that frame and can still pull the
  // follower.
  glm::vec3 left = follow.GetTransform().Position();
  harness->Step(2);  // a destroyed target leaves it where it is
  ExpectNear(follow.GetTransform().Position(), left);
}

TEST_F(ScreenUtilitiesTest, LookatTurnsItsForwardBackAlongTheCamerasViewWithTheCamerasUp) {
  Boot();
  engine::GameObject& cam = World().CreateObject("camera");
  cam.AddComponent<engine::Camera>();
  auto& label = World().CreateObject("label").AddComponent<game::lookat>();
  label.GetTransform().SetPosition({3, 1, 2});
  for (glm::vec3 euler : {glm::vec3(56, 0, 0), glm::vec3(20, 135, 10)}) {
    cam.GetTransform().SetEulerAngles(euler);
    harness->Step();
    ExpectNear(label.GetTransform().Forward(), -cam.GetTransform().Forward());
    ExpectNear(label.GetTransform().Rotation() * glm::vec3(0, 1, 0),
               cam.GetTransform().Rotation() * glm::vec3(0, 1, 0));
  }
  label.GetTransform().SetLocalPosition({3, 1, 2});
  label.ArrangeHeight(5);
  ExpectNear(label.GetTransform().LocalPosition(), {3, 5, 2});
}

}  // namespace
