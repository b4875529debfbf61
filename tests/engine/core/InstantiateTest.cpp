#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Ref.h"
#include "tests/engine/core/CoreFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Template;
using engine::Transform;
using Journal = std::vector<std::string>;

namespace {

// Records, in Awake, the pose and the size of the tree around it.
struct PoseProbe : engine::Behaviour {
  // The starting values are ones a real Awake would not leave in these tests. The all-zero
  // quaternion, for one, has a dot product of 0 with any rotation and so fails SameRotation.
  glm::vec3 position{-1};
  glm::quat rotation{0, 0, 0, 0};
  int rootChildren = -1;
  bool awoken = false;
  void Awake() override {
    awoken = true;
    position = GetTransform().Position();
    rotation = GetTransform().Rotation();
    // Counts the children of the topmost ancestor, not of this object, so a nested probe sees how
    // far the outer tree has got.
    rootChildren = GetTransform().Root().ChildCount();
  }
};

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

}  // namespace

struct TemplateTest : CoreFixture {
  // Root with a probe and `children` plain children, each with a probe.
  Template Tree(int children, std::vector<PoseProbe*>& probes) {
    return Template{
        "tree", [this, children, &probes](GameObject& root) {
          probes.push_back(&root.AddComponent<PoseProbe>());
          for (int i = 0; i < children; ++i)
            probes.push_back(
                &world.CreateObject("child" + std::to_string(i), &root.GetTransform()).AddComponent<PoseProbe>());
        }};
  }
};

TEST_F(TemplateTest, PoseIsInPlaceBeforeAwake) {
  Transform& parent = world.CreateObject("parent").GetTransform();
  // The parent is moved and turned so that a pose wrongly taken as local would end up somewhere
  // else.
  parent.SetPosition({5, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  const glm::vec3 position{1, 2, 3};
  const glm::quat rotation = Transform::EulerToQuat({0, 0, 45});
  // The cast gives both entries the type Transform*, without which the list's element type could
  // not be deduced.
  for (Transform* under : {static_cast<Transform*>(nullptr), &parent}) {
    SCOPED_TRACE(under ? "under a parent" : "at the root");
    std::vector<PoseProbe*> probes;
    GameObject& root = world.Instantiate(Tree(1, probes), position, rotation, under);
    EXPECT_EQ(root.GetTransform().Parent(), under);
    ASSERT_EQ(probes.size(), 2u);
    // The pose is in world space, whoever the parent.
    EXPECT_TRUE(Near(probes[0]->position, position));
    EXPECT_TRUE(SameRotation(probes[0]->rotation, rotation));
    EXPECT_TRUE(Near(probes[1]->position, position)) << "the child sits at the root's new pose";
  }
}

// The inner Instantiate must not awake its tree by itself. If it did, the probes would count one
// child under the outer root instead of four.
TEST_F(TemplateTest, NestedInstantiateAwakesWhenTheOuterTreeIsComplete) {
  std::vector<PoseProbe*> inner;
  Template innerTree = Tree(2, inner);
  Template outer{"outer", [&](GameObject& root) {
                   world.Instantiate(innerTree, &root.GetTransform());
                   for (int i = 0; i < 3; ++i) world.CreateObject("later", &root.GetTransform());
                 }};
  world.Instantiate(outer);
  ASSERT_EQ(inner.size(), 3u);
  for (PoseProbe* p : inner) EXPECT_EQ(p->rootChildren, 4) << "the inner tree plus three later siblings";
}

TEST_F(TemplateTest, InactivePartsAwakeOnlyWhenActivated) {
  std::vector<PoseProbe*> probes;
  Template recipe = Tree(2, probes);
  Template withHiddenChild{"hidden", [&](GameObject& root) {
                             // Calls the other recipe's build function directly, which fills this
                             // root without making a second one or awaking anything early.
                             recipe.build(root);
                             root.GetTransform().GetChild(1).Owner().SetActive(false);
                           }};
  GameObject& root = world.Instantiate(withHiddenChild);
  EXPECT_TRUE(probes[1]->awoken);
  EXPECT_FALSE(probes[2]->awoken);
  root.GetTransform().GetChild(1).Owner().SetActive(true);
  EXPECT_TRUE(probes[2]->awoken);

  Transform& closed = world.CreateObject("closed").GetTransform();
  closed.Owner().SetActive(false);
  std::vector<PoseProbe*> underClosed;
  // Here the whole instance sits under an inactive parent, so even the root has to wait until that
  // parent is switched on.
  world.Instantiate(Tree(1, underClosed), &closed);
  EXPECT_FALSE(underClosed[0]->awoken);
  closed.Owner().SetActive(true);
  EXPECT_TRUE(underClosed[0]->awoken);
  EXPECT_TRUE(underClosed[1]->awoken);
}

// The root stays valid until the flush, so the build can finish and Instantiate can return it. The
// child goes with it, which leaves the world empty.
TEST_F(TemplateTest, RootDestroyedWhileBuildingNeverAwakes) {
  Template selfDestruct{"brief", [&](GameObject& root) {
                          root.AddComponent<Recorder>(j, "root");
                          world.CreateObject("child", &root.GetTransform());
                          world.Destroy(root);
                        }};
  Ref<GameObject> root(world.Instantiate(selfDestruct));
  EXPECT_TRUE(root.IsAlive()) << "destroying waits for the frame's end";
  Step();
  EXPECT_FALSE(root.IsAlive());
  EXPECT_TRUE(j.empty()) << "no Awake, so no OnDestroy either";
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(TemplateTest, InstanceMadeDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Behaviour {
    Template* recipe;
    bool done = false;
    void Update() override {
      if (done) return;
      // Limits the spawner to one instance, since its Update runs again in the second frame.
      done = true;
      Owner().GetWorld().Instantiate(*recipe);
    }
  };
  Template recipe{"spawned", [&](GameObject& root) { root.AddComponent<Recorder>(j, "spawned"); }};
  // The pointer is set only after the component has been added, which is early enough because it
  // is first read in Update.
  world.CreateObject("spawner").AddComponent<Spawner>().recipe = &recipe;
  Step();
  EXPECT_EQ(j, (Journal{"spawned:Awake"}));
  Step();
  // Recorder does not override OnGui, so a full first frame ends with LateUpdate here.
  EXPECT_EQ(j, (Journal{"spawned:Awake", "spawned:Start", "spawned:Update", "spawned:LateUpdate"}));
}

// Two instances of one recipe share no objects: destroying the first leaves the second with all
// three of its children.
TEST_F(TemplateTest, EachInstanceIsItsOwnTreeInBuildOrder) {
  std::vector<PoseProbe*> probes;
  Template recipe = Tree(3, probes);
  Transform& holder = world.CreateObject("holder").GetTransform();
  GameObject& first = world.Instantiate(recipe, &holder);
  GameObject& second = world.Instantiate(recipe, &holder);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(first.Name(), "tree");
  EXPECT_EQ(first.GetTransform().SiblingIndex(), 0);
  EXPECT_EQ(second.GetTransform().SiblingIndex(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first.GetTransform().GetChild(i).Owner().Name(), "child" + std::to_string(i));
    EXPECT_NE(&first.GetTransform().GetChild(i), &second.GetTransform().GetChild(i));
  }
  world.Destroy(first);
  Step();
  EXPECT_EQ(holder.ChildCount(), 1);
  EXPECT_EQ(second.GetTransform().ChildCount(), 3);

  // A template without a build function is valid and gives a bare object. Its transform is not
  // listed among the components, so that list is empty.
  GameObject& bare = world.Instantiate(Template{"bare", nullptr});
  EXPECT_EQ(bare.Name(), "bare");
  EXPECT_TRUE(bare.Components().empty());
}
