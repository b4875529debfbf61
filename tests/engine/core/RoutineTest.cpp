#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/CoreFixture.h"

using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;

namespace {
struct Host : engine::Behaviour {
  std::vector<std::string> steps;
  int* resumed = nullptr;  // outlives the host, for hosts that get destroyed
  Routine Timed(float seconds) {
    steps.push_back("begin");
    co_await WaitForSeconds{seconds};
    steps.push_back("after wait");
    if (resumed) ++*resumed;
  }
  Routine Frames() {
    steps.push_back("f0");
    co_await NextFrame{};
    steps.push_back("f1");
    co_await NextFrame{};
    steps.push_back("f2");
  }
};
}  // namespace

struct RoutineTest : CoreFixture {
  // Base members are built first, so the world already exists when this initializer creates the
  // host.
  Host& host = world.CreateObject("host").AddComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndTheWaitUsesScaledTime) {
  host.StartRoutine(host.Timed(0.8f));
  EXPECT_EQ(host.steps, (std::vector<std::string>{"begin"}));
  engine::Time::SetTimeScale(0.5f);
  for (int i = 0; i < 15; ++i) Step(0.1f);  // 0.75 s of game time
  EXPECT_EQ(host.steps.size(), 1u);
  Step(0.1f);  // 0.8 s
  EXPECT_EQ(host.steps.size(), 2u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  Step();
  host.StartRoutine(host.Frames());
  Step();
  EXPECT_EQ(host.steps, (std::vector<std::string>{"f0", "f1"}));
  Step();
  EXPECT_EQ(host.steps.back(), "f2");
  // The second resume runs past the last co_await, so the routine has finished and is no longer
  // counted.
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirHost) {
  struct Case {
    const char* name;
    void (*stop)(engine::World&, Host&);
  };
  const Case cases[] = {
      {"destroyed", [](engine::World& w, Host& h) { w.Destroy(h.Owner()); }},
      {"deactivated", [](engine::World&, Host& h) { h.Owner().SetActive(false); }},
      {"parent deactivated", [](engine::World&, Host& h) { h.GetTransform().Parent()->Owner().SetActive(false); }},
  };
  for (const Case& c : cases) {
    engine::GameObject& parent = world.CreateObject("parent");
    Host& h = world.CreateObject("h", &parent.GetTransform()).AddComponent<Host>();
    int resumed = 0;
    h.resumed = &resumed;
    h.StartRoutine(h.Timed(0.5f));
    c.stop(world, h);
    for (int i = 0; i < 40; ++i) Step(0.05f);
    EXPECT_EQ(resumed, 0) << c.name;
    world.Destroy(parent);
    Step();
  }
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnHost) {
  struct SelfStopper : engine::Behaviour {
    int after = 0;
    Routine Run() {
      co_await NextFrame{};
      Owner().SetActive(false);
      ++after;  // the step finishes; later steps never run
      co_await NextFrame{};
      ++after;
    }
  };
  auto& s = world.CreateObject("s").AddComponent<SelfStopper>();
  s.StartRoutine(s.Run());
  for (int i = 0; i < 5; ++i) Step();
  // Zero would mean the step was cut off at SetActive, and two would mean the routine resumed on
  // an inactive host.
  EXPECT_EQ(s.after, 1);
}

TEST_F(RoutineTest, AThrowingStepEndsOnlyItsRoutine) {
  engine::Log::SetQuiet(true);
  struct Thrower : engine::Behaviour {
    Routine Run() {
      co_await NextFrame{};
      throw std::runtime_error("boom");
    }
  };
  auto& t = world.CreateObject("t").AddComponent<Thrower>();
  t.StartRoutine(t.Run());
  host.StartRoutine(host.Timed(0.1f));
  for (int i = 0; i < 10; ++i) Step(0.05f);
  // Both entries, "begin" and "after wait", must be there: the other routine's exception did not
  // stop this one.
  EXPECT_EQ(host.steps.size(), 2u);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}
