/*
 * Animates the transforms of real world objects and checks positions, scales and angles at chosen
 * times. Each tween is created from a transform, advanced by Step, which feeds the same delta as
 * scaled and unscaled time, and read back from that transform. The last tests cover what happens
 * to the tweens when their object is destroyed or they are killed by its id.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

using engine::Ease;
using engine::RotateMode;
using engine::Transform;

// Real objects in a real world: the manager's default liveness check is the world's.
struct TransformTweensTest : ::testing::Test {
  TransformTweensTest() { engine::Log::SetQuiet(true); }

  void Step(float dt) { tweens.Update(dt, dt); }

  // Follows the y angle frame by frame and adds up how far it turned.
  float TurnedDegrees(Transform& t, float seconds) {
    float total = 0.0f;
    float last = t.EulerAngles().y;
    // Adding 0.5 before the cast rounds to the nearest frame count, so 1 s gives 60 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      Step(1.0f / 60.0f);
      float now = t.EulerAngles().y;
      // Euler angles wrap, so the difference is brought into -180 to 180: going from 350 to 10
      // gives -340, which becomes +20. This holds only while the object turns less than half a
      // turn per frame.
      float d = std::remainder(now - last, 360.0f);
      total += d;
      last = now;
    }
    return total;
  }

  engine::World world;
  engine::TweenManager tweens;
};

TEST_F(TransformTweensTest, MovesAndScalesInTheirSpaces) {
  engine::GameObject& parent = world.CreateObject("board");
  parent.GetTransform().SetPosition({10, 0, 0});
  Transform& t = world.CreateObject("cube", &parent.GetTransform()).GetTransform();
  Move(t, {10, 4, 0}, 1.0f).SetEase(Ease::Linear);
  Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_NEAR(t.Position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-5f);
  Step(0.5f);
  EXPECT_NEAR(t.LocalPosition().y, 4.0f, 1e-4f) << "world (10, 4, 0) under a parent at x 10";
  // Local x stays 0 under the parent at 10, so world x must still read 10 while z is half way to
  // 3.
  LocalMove(t, {0, 4, 3}, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_NEAR(t.LocalPosition().z, 1.5f, 1e-4f);
  EXPECT_NEAR(t.Position().x, 10.0f, 1e-4f);
}

TEST_F(TransformTweensTest, MoveYLeavesTheOtherAxesAlone) {
  Transform& t = world.CreateObject("cube").GetTransform();
  MoveY(t, 5.0f, 1.0f);
  // x changes after the tween is created, so a tween that wrote back a whole stored position would
  // undo it.
  t.SetPosition({2, 0, 0});
  Step(1.0f);
  EXPECT_NEAR(t.Position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(t.Position().y, 5.0f, 1e-5f);
}

TEST_F(TransformTweensTest, FastRotationTakesTheShortWayThrough360) {
  Transform& t = world.CreateObject("cube").GetTransform();
  t.SetEulerAngles({0, 350, 0});
  Rotate(t, {0, 10, 0}, 1.0f, RotateMode::Fast);
  EXPECT_NEAR(TurnedDegrees(t, 1.0f), 20.0f, 0.01f);
}

TEST_F(TransformTweensTest, BeyondRotationKeepsWholeTurns) {
  Transform& t = world.CreateObject("cube").GetTransform();
  constexpr float kStart = 22.5f;
  // The end is 652.5 degrees, so the turn is 630, or 10.5 a frame on average, well within what
  // TurnedDegrees can follow.
  constexpr float kEnd = 22.5f + 6 * 45.0f + 360.0f;
  t.SetLocalEulerAngles({0, kStart, 0});
  LocalRotate(t, {0, kEnd, 0}, 1.0f, RotateMode::FastBeyond360);
  float turned = TurnedDegrees(t, 1.0f);
  EXPECT_NEAR(turned, kEnd - kStart, 0.01f);
  EXPECT_GT(turned, 360.0f);
}

TEST_F(TransformTweensTest, JumpPeaksAtItsPowerHalfwayAndLands) {
  Transform& t = world.CreateObject("cube").GetTransform();
  t.SetPosition({0, 1, 0});
  // The power is added to the path's height: from y 1 the peak is 1 + 2 = 3 at half time.
  Jump(t, {4, 1, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_NEAR(t.Position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(t.Position().y, 3.0f, 1e-5f);
  Step(0.5f);
  EXPECT_NEAR(t.Position().x, 4.0f, 1e-5f);
  EXPECT_NEAR(t.Position().y, 1.0f, 1e-5f);

  // Two hops share the 1 s, so each lasts 0.5 s and peaks in its middle, at 0.25 s.
  LocalJump(t, {0, 1, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_NEAR(t.LocalPosition().y, 2.0f, 1e-5f) << "first of two hops peaks a quarter of the way";
  Step(0.25f);
  EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-5f) << "touches down between hops";
}

TEST_F(TransformTweensTest, DestroyedObjectEndsItsTweensWithoutCompleting) {
  engine::GameObject& cube = world.CreateObject("cube");
  int completions = 0;
  engine::Tween t = Move(cube.GetTransform(), {0, 5, 0}, 1.0f).OnComplete([&] { ++completions; });
  Step(0.25f);
  world.Destroy(cube);
  world.FlushDestroyed();
  Step(1.0f);  // under the sanitizers this would catch a write to the freed transform
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweensTest, KillTweensOfStopsAnObjectsTweens) {
  engine::GameObject& cube = world.CreateObject("cube");
  Move(cube.GetTransform(), {0, 5, 0}, 1.0f);
  Scale(cube.GetTransform(), 3.0f, 1.0f);
  // No Step has run yet, so completing must itself bring both tweens to their end values.
  EXPECT_EQ(tweens.KillTweensOf(cube.Id(), true), 2);
  EXPECT_NEAR(cube.GetTransform().Position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(cube.GetTransform().LocalScale().z, 3.0f, 1e-5f);
}
