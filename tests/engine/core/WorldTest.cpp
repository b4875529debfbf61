#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "tests/engine/core/CoreFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Template;
using Journal = std::vector<std::string>;

struct WorldTest : CoreFixture {};

TEST_F(WorldTest, PhasesRunInCreationOrder) {
  world.CreateObject("a").AddComponent<Recorder>(j, "a");
  world.CreateObject("b").AddComponent<Recorder>(j, "b");
  Step();
  Journal expected = {"a:Awake",  "b:Awake",  "a:Start",      "b:Start",
                      "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"};
  EXPECT_EQ(j, expected);
}

// A behaviour held back from starting (hidden, or disabled) joins every phase
// at its creation-order place when it finally starts, ahead of younger ones
// already running and of one that starts in the same frame.
TEST_F(WorldTest, ABehaviourThatStartsLateKeepsItsCreationPlace) {
  struct Case {
    const char* name;
    void (*hold)(GameObject& holder, Recorder&);
    void (*release)(GameObject& holder, Recorder&);
  };
  const Case cases[] = {
      {"under a hidden parent", [](GameObject& h, Recorder&) { h.SetActive(false); },
       [](GameObject& h, Recorder&) { h.SetActive(true); }},
      {"disabled", [](GameObject&, Recorder& r) { r.SetEnabled(false); },
       [](GameObject&, Recorder& r) { r.SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& holder = world.CreateObject("holder");
    Recorder& late = world.CreateObject("late", &holder.GetTransform()).AddComponent<Recorder>(j, "late");
    c.hold(holder, late);
    world.CreateObject("early").AddComponent<Recorder>(j, "early");
    for (int i = 0; i < 2; ++i) Step();
    world.CreateObject("young").AddComponent<Recorder>(j, "young");
    c.release(holder, late);
    j.clear();
    Step();
    EXPECT_EQ(j, (Journal{"late:Start", "young:Start", "late:Update", "early:Update", "young:Update", "late:LateUpdate",
                          "early:LateUpdate", "young:LateUpdate"}));
    for (GameObject* root : world.Roots()) world.Destroy(*root);
    Step();
    j.clear();
  }
}

TEST_F(WorldTest, AwakeWaitsForTheWholeTemplateTree) {
  struct CountsChildren : engine::Behaviour {
    // -1 tells an Awake that never ran from one that ran and saw no children.
    int seen = -1;
    void Awake() override { seen = GetTransform().ChildCount(); }
  };
  CountsChildren* probe = nullptr;
  Template recipe{"panel", [&](GameObject& root) {
                    // The component is added before the children exist, so an Awake fired at once
                    // would see 0 and not 3.
                    probe = &root.AddComponent<CountsChildren>();
                    for (int i = 0; i < 3; ++i) world.CreateObject("child", &root.GetTransform());
                  }};
  world.Instantiate(recipe);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->seen, 3);
}

TEST_F(WorldTest, InactiveObjectsAwakeAndStartOnlyWhenActivated) {
  GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = world.CreateObject("child", &parent.GetTransform());
  child.AddComponent<Recorder>(j, "c");
  Step();
  EXPECT_TRUE(j.empty());
  parent.SetActive(true);
  // Activation runs Awake inside SetActive; Start waits for the next Step.
  EXPECT_EQ(j, (Journal{"c:Awake"}));
  Step();
  EXPECT_EQ(j, (Journal{"c:Awake", "c:Start", "c:Update", "c:LateUpdate"}));
}

TEST_F(WorldTest, ObjectsMadeDuringStartStartBeforeTheFirstUpdate) {
  struct Spawner : engine::Behaviour {
    Journal* j;
    void Start() override { Owner().GetWorld().CreateObject("late").AddComponent<Recorder>(*j, "late"); }
  };
  // The pointer must be set before Step, because Start dereferences it.
  world.CreateObject("s").AddComponent<Spawner>().j = &j;
  Step();
  EXPECT_EQ(j, (Journal{"late:Awake", "late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject& parent = world.CreateObject("p");
  parent.AddComponent<Recorder>(j, "p");
  GameObject& child = world.CreateObject("c", &parent.GetTransform());
  child.AddComponent<Recorder>(j, "c");
  Ref<GameObject> parentRef(parent), childRef(child);
  Step();
  world.Destroy(parent);
  EXPECT_TRUE(parentRef.IsAlive()) << "still alive until the frame ends";
  EXPECT_TRUE(parent.IsDestroying());
  j.clear();
  // Flushing directly runs no update phases, so the journal holds only the OnDestroy entries.
  world.FlushDestroyed();
  EXPECT_FALSE(parentRef.IsAlive());
  EXPECT_FALSE(childRef.IsAlive());
  // Destroying the parent takes the child along, and the parent is told first.
  EXPECT_EQ(j, (Journal{"p:OnDestroy", "c:OnDestroy"}));
}

TEST_F(WorldTest, StaleRefDoesNotMatchAReusedSlot) {
  GameObject& first = world.CreateObject("first");
  Ref<GameObject> stale(first);
  world.Destroy(first);
  world.FlushDestroyed();
  GameObject& second = world.CreateObject("second");
  // The shared index matters here: a handle that compared the index alone would now take the
  // second object for the first.
  EXPECT_EQ(second.Id().index, stale.Id().index) << "slot reused";
  EXPECT_FALSE(stale.IsAlive());
  EXPECT_TRUE(Ref<GameObject>(second).IsAlive());
}

TEST_F(WorldTest, RefFromAnEarlierWorldIsNeverAlive) {
  // Declared outside the block so that the handle outlives the world it refers to.
  Ref<GameObject> old;
  {
    engine::World other;
    old = Ref<GameObject>(other.CreateObject("x"));
  }
  engine::World fresh;
  // Puts a live object in the new world, so a handle that looked up its slot in the current world
  // could wrongly find one.
  fresh.CreateObject("y");
  EXPECT_FALSE(old.IsAlive());
}

TEST_F(WorldTest, RefAsksTheWorldItsObjectLivesIn) {
  GameObject& home = world.CreateObject("home");
  Ref<GameObject> homeRef(home);
  Ref<GameObject> awayRef;
  {
    engine::World other;
    GameObject& away = other.CreateObject("away");
    awayRef = away;
    // Without equal slots the checks below would prove little, since a lookup in the wrong world
    // could miss by chance.
    ASSERT_EQ(away.Id().index, home.Id().index) << "the same slot in both worlds";
    EXPECT_TRUE(homeRef.IsAlive()) << "a newer world does not hide an older one's objects";
    EXPECT_TRUE(awayRef.IsAlive());
    other.Destroy(away);
    other.FlushDestroyed();
    EXPECT_FALSE(awayRef.IsAlive());
    EXPECT_TRUE(homeRef.IsAlive());
    // The handle is pointed at a living object again, so its later death can come only from the
    // end of its world.
    awayRef = other.CreateObject("again");
  }
  EXPECT_FALSE(awayRef.IsAlive()) << "its world is gone";
  EXPECT_EQ(awayRef.Get(), nullptr);
  EXPECT_TRUE(homeRef.IsAlive()) << "ending the other world leaves this one's objects alive";
  // The inner world was created later, so Current must return to this one once that world has
  // ended.
  EXPECT_EQ(engine::World::Current(), &world);
}

TEST_F(WorldTest, SceneLoadKeepsSurvivorsAndRebuildsAtFrameEnd) {
  int builds = 0;
  scenes.Register(1, "game", [&](engine::World& w) {
    ++builds;
    w.CreateObject("scene object");
  });
  GameObject& keeper = world.CreateObject("keeper");
  world.MarkSurvivesLoad(keeper);
  GameObject& doomed = world.CreateObject("doomed");
  Ref<GameObject> keeperRef(keeper), doomedRef(doomed);
  scenes.LoadScene(1);
  EXPECT_EQ(builds, 0) << "a load waits for the end of the frame";
  Step();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
  EXPECT_TRUE(keeperRef.IsAlive());
  EXPECT_FALSE(doomedRef.IsAlive());
  // The two are the keeper and the object made by the builder; doomed is gone.
  EXPECT_EQ(world.ObjectCount(), 2u);
}

TEST_F(WorldTest, UnknownSceneIndexIsRefused) {
  scenes.LoadScene(7);
  // No scene has index 7 in this test, so the request is dropped, not kept for the end of the
  // frame.
  EXPECT_FALSE(scenes.LoadPending());
}
