#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Ref.h"
#include "tests/engine/core/CoreFixture.h"

using engine::GameObject;
using engine::Ref;
using Journal = std::vector<std::string>;

namespace {

// A Recorder that also writes OnGui and can run an action inside one phase.
struct PhaseProbe : Recorder {
  // None is the resting value, and no hook fires it.
  enum class Phase { None, Update, LateUpdate, OnGui, OnDestroy };
  PhaseProbe(Journal& journal, std::string tag) : Recorder(journal, std::move(tag)) {}
  void Update() override {
    // The journal line is written before the action runs, so whatever the action causes appears
    // after the hook that caused it. The other hooks keep the same order.
    Recorder::Update();
    Fire(Phase::Update);
  }
  void LateUpdate() override {
    Recorder::LateUpdate();
    Fire(Phase::LateUpdate);
  }
  void OnGui() override {
    journal.push_back(tag + ":OnGui");
    Fire(Phase::OnGui);
  }
  void OnDestroy() override {
    Recorder::OnDestroy();
    Fire(Phase::OnDestroy);
  }
  // Runs `action` once, the next time `phase` comes round.
  void Once(Phase phase, std::function<void()> action) {
    // There is a single slot, so arming again before the phase comes round replaces the earlier
    // action.
    when = phase;
    this->action = std::move(action);
  }

  Phase when = Phase::None;
  std::function<void()> action;

 private:
  void Fire(Phase phase) {
    if (phase != when || !action) return;
    // The action is moved out and the slot emptied before the call, so the action can arm a new
    // one through Once without it being wiped afterwards. The explicit reset is needed because a
    // moved-from std::function has an unspecified value.
    auto run = std::move(action);
    action = nullptr;
    run();
  }
};
using Phase = PhaseProbe::Phase;

// Journal entries with this tag's prefix, in order.
Journal Only(const Journal& j, const std::string& tag) {
  Journal out;
  for (const std::string& line : j)
    if (line.rfind(tag + ":", 0) == 0) out.push_back(line);
  return out;
}

}  // namespace

struct BehaviourTest : CoreFixture {
  // The object is active unless its parent is not, so the probe's Awake line is normally in the
  // journal before this returns.
  PhaseProbe& Probe(const char* tag, engine::Transform* parent = nullptr) {
    return world.CreateObject(tag, parent).AddComponent<PhaseProbe>(j, tag);
  }
};

TEST_F(BehaviourTest, FrameEndsWithOnGuiThenDeferredDestroys) {
  PhaseProbe& a = Probe("a");
  Probe("b");
  Step();
  j.clear();
  a.Once(Phase::Update, [&] { world.Destroy(a.Owner()); });
  Step();
  // Destroy waits for the frame's end, so a finishes its frame first.
  EXPECT_EQ(j, (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnGui", "b:OnGui", "a:OnDestroy"}));
  j.clear();
  Step();
  EXPECT_EQ(j, (Journal{"b:Update", "b:LateUpdate", "b:OnGui"}));
}

// Spawning is tried from each per-frame hook. Even when later phases of the same frame are still
// to come, the new object gets only its Awake and takes part from the next Step.
TEST_F(BehaviourTest, ObjectMadeMidFrameAwakesAtOnceAndJoinsTheNextFrame) {
  for (Phase phase : {Phase::Update, Phase::LateUpdate, Phase::OnGui}) {
    SCOPED_TRACE(static_cast<int>(phase));
    j.clear();
    PhaseProbe& spawner = Probe("spawner");
    Step();
    spawner.Once(phase, [&] { Probe("late"); });
    Step();
    EXPECT_EQ(Only(j, "late"), (Journal{"late:Awake"}));
    Step();
    EXPECT_EQ(Only(j, "late"), (Journal{"late:Awake", "late:Start", "late:Update", "late:LateUpdate", "late:OnGui"}));
    // Empties the world between passes so the old spawner does not run on. Destroy is deferred, so
    // the objects go in the Step that follows.
    for (GameObject* root : world.Roots()) world.Destroy(*root);
    Step();
  }
}

TEST_F(BehaviourTest, ObjectDestroyedInItsFirstFrameNeverStarts) {
  PhaseProbe& spawner = Probe("spawner");
  Step();
  spawner.Once(Phase::Update, [&] {
    PhaseProbe& brief = Probe("brief");
    world.Destroy(brief.Owner());
  });
  Step();
  // The first Step already flushes the object; this second one shows that no Start turns up late.
  Step();
  EXPECT_EQ(Only(j, "brief"), (Journal{"brief:Awake", "brief:OnDestroy"}));
}

// The killer was made first, so its Update runs before the victim's. The victim still gets that
// Update and the rest of the frame, and the Ref reads dead only after the flush.
TEST_F(BehaviourTest, LaterObjectsStillRunTheFrameInWhichTheyAreDestroyed) {
  PhaseProbe& killer = Probe("killer");
  Ref<GameObject> victim(Probe("victim").Owner());
  Step();
  j.clear();
  killer.Once(Phase::Update, [&] { world.Destroy(*victim); });
  Step();
  EXPECT_EQ(Only(j, "victim"), (Journal{"victim:Update", "victim:LateUpdate", "victim:OnGui", "victim:OnDestroy"}));
  EXPECT_FALSE(victim.IsAlive());
}

// Unlike Destroy, SetActive(false) is not deferred: b comes after a in the order, and already
// misses its Update in this same frame.
TEST_F(BehaviourTest, DeactivationTakesEffectWithinTheFrame) {
  PhaseProbe& a = Probe("a");
  GameObject& b = Probe("b").Owner();
  Step();
  j.clear();
  a.Once(Phase::Update, [&] { b.SetActive(false); });
  Step();
  EXPECT_TRUE(Only(j, "b").empty());
}

// The flush must cope with its list growing while it works: second is queued from inside first's
// OnDestroy and is still destroyed by the same call.
TEST_F(BehaviourTest, OnDestroyMayDestroyOthersInTheSameFlush) {
  PhaseProbe& first = Probe("first");
  Ref<GameObject> second(Probe("second").Owner());
  Step();
  j.clear();
  first.Once(Phase::OnDestroy, [&] { world.Destroy(*second); });
  world.Destroy(first.Owner());
  world.FlushDestroyed();
  EXPECT_EQ(j, (Journal{"first:OnDestroy", "second:OnDestroy"}));
  EXPECT_FALSE(second.IsAlive());
}

// The probe is added under an inactive parent, so it never awakes, and destroying it must leave no
// trace in the journal.
TEST_F(BehaviourTest, OnDestroyOnlyFollowsAnAwake) {
  GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  Probe("never awake", &parent.GetTransform());
  Step();
  world.Destroy(parent);
  Step();
  EXPECT_TRUE(j.empty());
}

TEST_F(BehaviourTest, AwakeAndStartRunOnceAcrossReactivation) {
  GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  GameObject& child = world.CreateObject("child", &parent.GetTransform());
  child.SetActive(false);
  child.AddComponent<PhaseProbe>(j, "c");
  parent.SetActive(true);
  EXPECT_TRUE(j.empty()) << "the child itself is still inactive";
  child.SetActive(true);
  EXPECT_EQ(j, (Journal{"c:Awake"}));
  Step();
  for (int i = 0; i < 2; ++i) {
    parent.SetActive(false);
    Step();
    parent.SetActive(true);
    Step();
  }
  EXPECT_EQ(j, (Journal{"c:Awake", "c:Start", "c:Update", "c:LateUpdate", "c:OnGui",  // first frame
                        "c:Update", "c:LateUpdate", "c:OnGui",                        // back on
                        "c:Update", "c:LateUpdate", "c:OnGui"}));
}

// The hold is applied after Probe returns, so Awake has already run in both cases. Start must then
// stay pending over three frames and come just before the first Update after the release.
TEST_F(BehaviourTest, StartWaitsUntilActiveAndEnabled) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so a case can only act on the
    // object and the probe passed in.
    void (*hold)(GameObject&, PhaseProbe&);
    void (*release)(GameObject&, PhaseProbe&);
  };
  const Case cases[] = {
      {"disabled", [](GameObject&, PhaseProbe& p) { p.SetEnabled(false); },
       [](GameObject&, PhaseProbe& p) { p.SetEnabled(true); }},
      {"deactivated after Awake", [](GameObject& o, PhaseProbe&) { o.SetActive(false); },
       [](GameObject& o, PhaseProbe&) { o.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    j.clear();
    PhaseProbe& p = Probe("p");
    GameObject& o = p.Owner();
    c.hold(o, p);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(j, (Journal{"p:Awake"})) << "Awake runs for an active object even when its behaviour is disabled";
    c.release(o, p);
    Step();
    EXPECT_EQ(j, (Journal{"p:Awake", "p:Start", "p:Update", "p:LateUpdate", "p:OnGui"}));
    world.Destroy(o);
    Step();
  }
}

TEST_F(BehaviourTest, BehaviourAddedToARunningObjectAwakesAtOnceAndStartsNextFrame) {
  PhaseProbe& host = Probe("host");
  Step();
  j.clear();
  host.Once(Phase::LateUpdate, [&] { host.Owner().AddComponent<PhaseProbe>(j, "added"); });
  Step();
  EXPECT_EQ(Only(j, "added"), (Journal{"added:Awake"}));
  Step();
  EXPECT_EQ(Only(j, "added"),
            (Journal{"added:Awake", "added:Start", "added:Update", "added:LateUpdate", "added:OnGui"}));
}
