#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/engine/core/CoreFixture.h"

using engine::Transform;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}
}  // namespace

struct TransformTest : CoreFixture {};

TEST_F(TransformTest, ParentingKeepsWorldPoseOrLocalValues) {
  Transform& parent = world.CreateObject("p").GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetLocalScale({1, 0.4f, 1});
  parent.SetEulerAngles({0, 90, 0});

  Transform& kept = world.CreateObject("kept").GetTransform();
  kept.SetPosition({1, 2, 3});
  // Keeping the world pose means new local values: against the parent's Y scale of 0.4, the local
  // Y scale must become 1 / 0.4 = 2.5.
  kept.SetParent(&parent, true);
  ExpectNear(kept.Position(), {1, 2, 3});
  ExpectNear(kept.LossyScale(), {1, 1, 1});

  Transform& moved = world.CreateObject("moved").GetTransform();
  moved.SetLocalPosition({0, 0.5f, 0});
  moved.SetParent(&parent, false);
  ExpectNear(moved.LocalPosition(), {0, 0.5f, 0});
  // The local height is scaled to 0.5 * 0.4 = 0.2 and the parent's x of 10 is added; a turn about
  // Y leaves a point on that axis alone.
  ExpectNear(moved.Position(), {10, 0.2f, 0});
}

TEST_F(TransformTest, ChildrenKeepSiblingOrder) {
  Transform& parent = world.CreateObject("p").GetTransform();
  Transform& a = world.CreateObject("a", &parent).GetTransform();
  Transform& b = world.CreateObject("b", &parent).GetTransform();
  Transform& c = world.CreateObject("c", &parent).GetTransform();
  EXPECT_EQ(&parent.GetChild(0), &a);
  // Moving c to the front shifts the others back, giving c, a, b.
  c.SetSiblingIndex(0);
  EXPECT_EQ(&parent.GetChild(0), &c);
  EXPECT_EQ(&parent.GetChild(1), &a);
  EXPECT_EQ(b.SiblingIndex(), 2);
  a.SetParent(nullptr);
  EXPECT_EQ(parent.ChildCount(), 2);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {-90, 0, 0}, {0, 0, 90}, {30, 45, 60}, {0, 0, 337.5f}};
  for (const glm::vec3& e : cases) {
    glm::quat q = Transform::EulerToQuat(e);
    glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
    // Rotations are compared, not angles, since at a pitch of -90 several angle triples describe
    // the same one. The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  // Z is applied first, then X, then Y.
  glm::vec3 v = Transform::EulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1);
  // X turns +Z to -Y, which the turn about Y leaves alone; the opposite order would give +X
  // instead.
  ExpectNear(v, {0, -1, 0});
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
  Transform& a = world.CreateObject("a").GetTransform();
  Transform& b = world.CreateObject("b", &a).GetTransform();
  // Accepting this would make a and b each other's ancestor, a loop without a root.
  EXPECT_THROW(a.SetParent(&b), std::invalid_argument);
}

TEST_F(TransformTest, SiblingIndexOutOfRangeClampsAndReparentingAppends) {
  Transform& parent = world.CreateObject("p").GetTransform();
  Transform& a = world.CreateObject("a", &parent).GetTransform();
  Transform& b = world.CreateObject("b", &parent).GetTransform();
  Transform& c = world.CreateObject("c", &parent).GetTransform();
  // Three children have indices 0 to 2, so 99 clamps to 2 and the order becomes b, c, a; -5 then
  // clamps to 0 and restores a, b, c.
  a.SetSiblingIndex(99);
  EXPECT_EQ(a.SiblingIndex(), 2);
  a.SetSiblingIndex(-5);
  EXPECT_EQ(a.SiblingIndex(), 0);
  b.SetParent(nullptr);
  // Removing b left a, c, so appending it gives a, c, b and puts c at index 1.
  b.SetParent(&parent);
  EXPECT_EQ(b.SiblingIndex(), 2) << "a new child goes last";
  EXPECT_EQ(c.SiblingIndex(), 1);
  // With three children, 3 is the first index past the end; unlike SetSiblingIndex, GetChild
  // throws and does not clamp.
  EXPECT_THROW(parent.GetChild(3), std::out_of_range);
  EXPECT_THROW(parent.GetChild(-1), std::out_of_range);
  b.SetParent(&parent);  // already its parent: stays where it is
  EXPECT_EQ(b.SiblingIndex(), 2);
  EXPECT_EQ(parent.ChildCount(), 3);
}
