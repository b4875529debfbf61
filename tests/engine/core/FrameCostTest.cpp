// The bookkeeping that keeps a frame's cost to what acts in it (per-phase
// lists, per-type lists, time-ordered waits, listed screen canvases) must not
// change what runs, when, or in which order.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/core/CoreFixture.h"

using engine::Routine;
using engine::WaitForSeconds;
using Journal = std::vector<std::string>;

namespace {

// Its journal pointer is set after the component is added, so it must be filled in before a wait
// ends.
struct Waiter : engine::Behaviour {
  Journal* journal = nullptr;
  // The tag is taken by value so that it lives in the coroutine's frame; a reference to the
  // caller's temporary would dangle once the routine is suspended.
  Routine Wait(float seconds, std::string tag) {
    co_await WaitForSeconds{seconds};
    journal->push_back(std::move(tag));
  }
};

struct LateOnly : engine::Behaviour {
  int lateUpdates = 0;
  void LateUpdate() override { ++lateUpdates; }
};
struct UpdateOnly : engine::Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};

struct RoutineSchedulerTest : CoreFixture {
  // The base fixture is built before this member, so the world and the journal exist when the
  // lambda runs.
  Waiter& host = [this]() -> Waiter& {
    auto& w = world.CreateObject("host").AddComponent<Waiter>();
    w.journal = &j;
    return w;
  }();
};

struct WorldPhases : CoreFixture {};
struct UiSystemCanvases : CoreFixture {};

}  // namespace

// One step of 0.5 s passes both deadlines. Ordering by deadline would put the 0.1 s wait first,
// but start order must win.
TEST_F(RoutineSchedulerTest, RoutinesDueInOneFrameResumeInStartOrder) {
  host.StartRoutine(host.Wait(0.3f, "started first"));
  host.StartRoutine(host.Wait(0.1f, "started second"));
  Step(0.5f);
  EXPECT_EQ(j, (Journal{"started first", "started second"}));
}

// The stopped routine's 0.1 s wait must not wake its successor: after 0.2 s nothing may happen,
// and only at 1.2 s is the 1.0 s wait over.
TEST_F(RoutineSchedulerTest, AStoppedRoutineDoesNotWakeTheOneThatTakesItsPlace) {
  host.StopRoutine(host.StartRoutine(host.Wait(0.1f, "stopped")));
  host.StartRoutine(host.Wait(1.0f, "later"));
  Step(0.2f);
  EXPECT_TRUE(j.empty());
  Step(1.0f);
  EXPECT_EQ(j, (Journal{"later"}));
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

// Once the short wait has ended, the host must still be tied to the long one. Deactivating it at
// 0.2 s stops that routine before it falls due.
TEST_F(RoutineSchedulerTest, AHostsLastRoutineStillStopsWithItAfterAnotherEnded) {
  host.StartRoutine(host.Wait(0.1f, "short"));
  host.StartRoutine(host.Wait(1.0f, "long"));
  Step(0.2f);
  host.Owner().SetActive(false);
  Step(1.0f);
  EXPECT_EQ(j, (Journal{"short"}));
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

// Each type overrides a single hook, so a world that lists behaviours per phase must still call
// both in all three frames.
TEST_F(WorldPhases, EachPerFrameHookKeepsRunningWhenTheOthersAreNotOverridden) {
  auto& late = world.CreateObject("late").AddComponent<LateOnly>();
  auto& update = world.CreateObject("update").AddComponent<UpdateOnly>();
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(late.lateUpdates, 3);
  EXPECT_EQ(update.updates, 3);
}

TEST_F(WorldPhases, TypeWalksSeeBehavioursAddedLaterAndMissDestroyedOnes) {
  auto count = [this] {
    int n = 0;
    world.ForEachBehaviour<UpdateOnly>([&n](UpdateOnly&) { ++n; });
    return n;
  };
  engine::GameObject& first = world.CreateObject("first");
  first.AddComponent<UpdateOnly>();
  world.CreateObject("other").AddComponent<LateOnly>();
  EXPECT_EQ(count(), 1);
  auto& second = world.CreateObject("second").AddComponent<UpdateOnly>();
  EXPECT_EQ(count(), 2);
  world.Destroy(first);
  // Destruction is deferred, so the flush is needed before the walk stops seeing the first object.
  world.FlushDestroyed();
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(world.FindObjectOfType<UpdateOnly>(), &second);
}

TEST_F(UiSystemCanvases, AScreenCanvasMadeAfterTheFirstFitIsFittedToo) {
  engine::UiSystem ui;
  // Fitting an empty world first makes sure that an early pass does not fix the list of canvases
  // for good.
  ui.FitCanvases(world, {540, 960});
  engine::GameObject& o = world.CreateObject("canvas");
  auto& canvas = o.AddComponent<engine::Canvas>();
  o.AddComponent<engine::CanvasScaler>().referenceResolution = {1080, 1920};
  o.AddComponent<engine::RectTransform>();
  ui.FitCanvases(world, {540, 960});
  // 540 / 1080 and 960 / 1920 are both 0.5, so the result is the same whichever axis the scaler
  // follows.
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
}
