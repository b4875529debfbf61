/*
 * Loads scenes through the scene manager and checks what is destroyed, what survives and when new
 * objects awake. LoadScene only records a request; the swap happens at the end of the next Step,
 * where old scene objects go first, then the builder runs, then the new objects awake. The fixture
 * registers two scenes and loads the first, so each test starts with one completed build. Ref
 * handles observe objects that a load may free, and Manager's static handle carries over from one
 * test to the next unless reset.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "tests/engine/core/CoreFixture.h"

using engine::GameObject;
using engine::NextFrame;
using engine::Ref;
using engine::Routine;
using Journal = std::vector<std::string>;

namespace {

// The game's singleton pattern: the instance publishes itself in Awake.
struct Manager : engine::Behaviour {
  static inline Ref<Manager> instance;
  // Holds the build number that created this instance, which tells a reloaded manager from the
  // earlier one.
  int generation = 0;
  void Awake() override { instance = this; }
};

// Counts routine steps; `frameAlive`, when given, drops once the routine's
// coroutine frame is freed.
struct Ticker : engine::Behaviour {
  // A local of this type sits in the coroutine frame. Tick loops forever, so its destructor runs
  // only when the suspended frame itself is destroyed.
  struct FrameGuard {
    bool* alive;
    ~FrameGuard() {
      if (alive) *alive = false;
    }
  };
  int ticks = 0;
  Routine Tick(bool* frameAlive = nullptr) {
    if (frameAlive) *frameAlive = true;
    FrameGuard guard{frameAlive};
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }
};

}  // namespace

struct SceneManagerTest : CoreFixture {
  static constexpr int kScene = 1;
  static constexpr int kOther = 2;
  int builds = 0;
  // Starts true so that a builder that never ran cannot pass the EXPECT_FALSE checks.
  bool instanceAliveDuringBuild = true;

  SceneManagerTest() {
    // The handle is static and may still hold a manager from an earlier test.
    Manager::instance.Reset();
    scenes.Register(kScene, "scene", [this](engine::World& w) {
      ++builds;
      // Sampled before the new manager is created, so true here would mean the previous instance
      // outlived the start of the build.
      instanceAliveDuringBuild = Manager::instance.IsAlive();
      w.CreateObject("manager").AddComponent<Manager>().generation = builds;
      // Still not published: Awake waits for the whole scene.
      instanceAliveDuringBuild = instanceAliveDuringBuild || Manager::instance.IsAlive();
    });
    scenes.Register(kOther, "other", [](engine::World& w) { w.CreateObject("other"); });
    Load(kScene);
  }
  void Load(int index) {
    scenes.LoadScene(index);
    Step();
  }
};

TEST_F(SceneManagerTest, StaticInstanceIsDeadUntilTheNewSceneObjectPublishesItself) {
  // A copy is needed because the new manager overwrites the static handle when it awakes.
  Ref<Manager> first = Manager::instance;
  ASSERT_TRUE(first.IsAlive());
  EXPECT_FALSE(instanceAliveDuringBuild) << "the first build saw no instance";

  scenes.LoadScene(kScene);  // reloading the active scene
  EXPECT_TRUE(first.IsAlive()) << "the load waits for the end of the frame";
  Step();
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(instanceAliveDuringBuild) << "the old instance is gone before the builder runs";
  EXPECT_FALSE(first.IsAlive());
  EXPECT_EQ(first.Get(), nullptr);
  ASSERT_TRUE(Manager::instance.IsAlive());
  EXPECT_EQ(Manager::instance->generation, 2);
  EXPECT_FALSE(Manager::instance == first);

  Load(kOther);
  EXPECT_FALSE(Manager::instance.IsAlive()) << "no scene object published itself";
}

TEST_F(SceneManagerTest, OnlyTheLastLoadRequestedInAFrameHappens) {
  scenes.LoadScene(kOther);
  scenes.LoadScene(kScene);
  Step();
  EXPECT_EQ(scenes.ActiveSceneIndex(), kScene);
  // One build comes from the fixture and one from this frame; the load count is 2 for the same
  // reason, as the request for kOther was replaced.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(scenes.LoadCount(), 2);
  EXPECT_FALSE(scenes.LoadPending());
}

TEST_F(SceneManagerTest, BuilderObjectsAwakeAfterTheWholeSceneExists) {
  struct Seeker : engine::Behaviour {
    bool found = false;
    void Awake() override { found = Owner().GetWorld().FindObjectOfType<Manager>() != nullptr; }
  };
  Seeker* seeker = nullptr;
  scenes.Register(3, "seeker first", [&](engine::World& w) {
    // The seeker is created before the manager, so an Awake fired straight from AddComponent would
    // find nothing.
    seeker = &w.CreateObject("seeker").AddComponent<Seeker>();
    w.CreateObject("manager").AddComponent<Manager>();
  });
  Load(3);
  ASSERT_NE(seeker, nullptr);
  EXPECT_TRUE(seeker->found);
}

TEST_F(SceneManagerTest, SurvivorsKeepTheirTreeStateAndRoutines) {
  GameObject& root = world.CreateObject("root");
  root.AddComponent<Recorder>(j, "root");
  GameObject& child = world.CreateObject("child", &root.GetTransform());
  Ticker& kept = child.AddComponent<Ticker>();
  world.MarkSurvivesLoad(child);  // marking any part keeps the whole tree
  Ticker& lost = world.CreateObject("scene ticker").AddComponent<Ticker>();
  // Handles are taken now because the load frees the scene ticker, after which the reference lost
  // must not be used.
  Ref<GameObject> rootRef(root), childRef(child), lostRef(lost.Owner());
  kept.StartRoutine(kept.Tick());
  lost.StartRoutine(lost.Tick());
  Step();
  Step();
  ASSERT_EQ(kept.ticks, 2);
  ASSERT_EQ(world.Routines().RunningCount(), 2u);

  Load(kOther);
  EXPECT_TRUE(rootRef.IsAlive());
  EXPECT_TRUE(childRef.IsAlive());
  EXPECT_FALSE(lostRef.IsAlive());
  EXPECT_EQ(world.Routines().RunningCount(), 1u);
  Step();
  // Two ticks before the load, one during the Step inside Load and one from the Step after it.
  EXPECT_EQ(kept.ticks, 4) << "the survivor's routine runs on through the load";
  // No second Awake or Start for a survivor.
  EXPECT_EQ(std::count(j.begin(), j.end(), "root:Awake"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "root:Start"), 1);
  EXPECT_EQ(j.back(), "root:LateUpdate");

  world.Destroy(root);  // survivors still go when destroyed outright
  Step();
  EXPECT_FALSE(rootRef.IsAlive());
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(SceneManagerTest, RoutinesEndWithTheirSceneAndFreeTheirFrames) {
  struct Loader : engine::Behaviour {
    int after = 0;
    // The coroutine frame stores scenes as a reference, which is valid here because the fixture's
    // manager outlives the routine; index is copied into the frame.
    Routine LoadThenContinue(engine::SceneManager& scenes, int index) {
      co_await NextFrame{};
      scenes.LoadScene(index);
      co_await NextFrame{};
      ++after;  // the host is gone by now
    }
  };
  Ticker& ticker = world.CreateObject("ticker").AddComponent<Ticker>();
  Loader& loader = world.CreateObject("loader").AddComponent<Loader>();
  bool frameAlive = false;
  ticker.StartRoutine(ticker.Tick(&frameAlive));
  loader.StartRoutine(loader.LoadThenContinue(scenes, kOther));
  // Tick sets the flag in its first step, so this also shows that StartRoutine ran that step
  // before returning.
  ASSERT_TRUE(frameAlive);
  Ref<Loader> loaderRef(loader);
  // One frame does it all: the loader resumes and requests the scene, then the frame's end
  // destroys both hosts and their suspended routines.
  Step();
  EXPECT_EQ(scenes.ActiveSceneIndex(), kOther);
  EXPECT_FALSE(loaderRef.IsAlive());
  EXPECT_FALSE(frameAlive) << "the routine's frame is freed with its host";
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
  // Further frames would expose a runner that still tried to resume a routine of a destroyed host.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}
