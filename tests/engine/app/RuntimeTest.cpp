#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/MemoryPreferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::HeadlessHarness;
using Journal = std::vector<std::string>;

namespace {

// Writes every hook it sees during one chosen frame.
struct FrameRecorder : engine::Behaviour, engine::PointerDownHandler {
  Journal* j = nullptr;
  int64_t frame = 1;
  void Note(const char* what) {
    if (engine::Time::FrameCount() == frame) j->push_back(what);
  }
  void Awake() override {
    StartRoutine(Resumes());
    engine::Tweens().To([] { return 0.0f; }, [this](float) { Note("tween"); }, 1.0f, 10.0f).SetTarget(Owner().Id());
  }
  engine::Routine Resumes() {
    for (;;) {
      co_await engine::NextFrame{};
      Note("routine");
    }
  }
  void Start() override { Note("Start"); }
  void OnPointerDown(const engine::PointerEventData&) override { Note("ui pointer"); }
  void Update() override {
    Note("Update");
    if (engine::Time::FrameCount() == frame) {
      engine::Destroy(Owner());
      engine::LoadScene(1);
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGui() override { Note("OnGui"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Supplies in-memory preferences and analytics and a headless audio device, for the test that
// builds a Runtime without the harness. The asset folder is a macro that the build has to define.
engine::RuntimeServices HeadlessServices() {
  engine::RuntimeServices s;
  s.preferences = std::make_unique<engine::MemoryPreferences>();
  s.analytics = std::make_unique<engine::MemoryAnalytics>();
  s.audio = std::make_unique<engine::HeadlessAudioDevice>();
  s.assetDir = CUBEFLOOD_DEFAULT_ASSET_DIR;
  return s;
}

// Notes its lifecycle, and in OnDestroy whether the run's services still answer.
struct LifeNote : engine::Behaviour {
  // The scene builder sets this after AddComponent returns. Awake writes through it, so the test
  // relies on Awake running later than AddComponent while a scene is being built.
  Journal* j = nullptr;
  void Awake() override { j->push_back("Awake"); }
  void Start() override { j->push_back("Start"); }
  void Update() override { j->push_back("Update"); }
  void OnDestroy() override {
    // Runtime::Get throws when no Runtime exists, so this line also requires the run to be still
    // registered while its objects are destroyed.
    engine::Runtime::Get().Prefs().SetInt("goodbye", 1);
    j->push_back("OnDestroy");
  }
};

void AddBoxes(engine::World& world, int count) {
  // One Material for each call, shared by the boxes of that call.
  auto material = std::make_shared<engine::Material>();
  for (int i = 0; i < count; ++i) {
    GameObject& box = world.CreateObject("box");
    // Rows of five, centred on x. Box 7 gets x = 7 % 5 - 2 = 0 and y = 7 / 5 = 1.
    box.GetTransform().SetPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5), 0});
    box.AddComponent<engine::MeshRenderer>(engine::MeshShape::Box, material);
  }
}

}  // namespace

TEST(Runtime, StartBuildsTheFirstSceneAndStopEndsTheRun) {
  engine::Log::SetQuiet(true);
  Journal j;
  // A Ref does not keep its object alive, so IsAlive can show when the object is built and when it
  // is destroyed.
  engine::Ref<GameObject> built;
  engine::Runtime runtime(HeadlessServices());
  runtime.Scenes().Register(0, "first", [&](engine::World& w) {
    GameObject& o = w.CreateObject("noted");
    o.AddComponent<LifeNote>().j = &j;
    built = o;
  });
  // Before the run starts this only leaves a request. Runtime::Start then calls the builder and
  // Awake, and the behaviour's own Start waits for the first Frame.
  runtime.Scenes().LoadScene(0);
  EXPECT_FALSE(runtime.IsRunning());
  EXPECT_FALSE(built.IsAlive()) << "nothing is built before the run starts";

  runtime.Start();
  EXPECT_TRUE(runtime.IsRunning());
  EXPECT_TRUE(built.IsAlive());
  EXPECT_EQ(j, (Journal{"Awake"}));
  runtime.Frame(HeadlessHarness::kFrameSeconds, {});
  EXPECT_EQ(j, (Journal{"Awake", "Start", "Update"})) << "the first frame runs the whole scene";

  runtime.Stop();
  EXPECT_FALSE(runtime.IsRunning());
  EXPECT_EQ(j.back(), "OnDestroy");
  EXPECT_EQ(runtime.Prefs().GetInt("goodbye"), 1) << "OnDestroy still reaches the services";
  EXPECT_FALSE(built.IsAlive());
  EXPECT_EQ(runtime.GetWorld().ObjectCount(), 0u);
  // Frame and Start are both called on the stopped run, and neither may add a line to the journal.
  const size_t seen = j.size();
  runtime.Frame(HeadlessHarness::kFrameSeconds, {});
  runtime.Start();
  EXPECT_EQ(j.size(), seen) << "a stopped run neither steps nor starts again";
  // One frame did run earlier, so zero here means the count was reset when the run ended.
  EXPECT_EQ(engine::Time::FrameCount(), 0);
}

TEST(Runtime, FrameIsDrawnAndItsStatisticsAreReadThroughTheRuntime) {
  engine::Log::SetQuiet(true);
  {
    // Lives in its own block because the rendering harness below cannot be built while this
    // Runtime exists.
    HeadlessHarness plain;
    AddBoxes(plain.GetRuntime().GetWorld(), 3);
    plain.Step();
    EXPECT_FALSE(plain.GetRuntime().HasRenderer());
    EXPECT_EQ(engine::Runtime::Get().RenderStats().drawCalls, 0) << "nothing draws without a renderer";
  }
  HeadlessHarness::Options options;
  options.render = true;
  HeadlessHarness h(options);
  engine::World& world = h.GetRuntime().GetWorld();
  GameObject& cam = world.CreateObject("camera");
  cam.AddComponent<engine::Camera>();
  cam.GetTransform().SetPosition({0, 0, -20});
  AddBoxes(world, 5);
  h.Step();
  // Copied by value, so the first frame's figures are still there to compare after the second
  // Step.
  const engine::FrameStats five = engine::Runtime::Get().RenderStats();
  EXPECT_EQ(five.instances, 5);
  EXPECT_GT(five.drawCalls, 0);
  EXPECT_GT(five.triangles, 0);
  // These five stand where the first five do and bring a second Material object with the same
  // default values. Instances go from 5 to 10, while the draw calls must not grow.
  AddBoxes(world, 5);
  h.Step();
  const engine::FrameStats ten = engine::Runtime::Get().RenderStats();
  EXPECT_EQ(ten.instances, 10) << "the statistics are the last frame's";
  EXPECT_EQ(ten.drawCalls, five.drawCalls) << "boxes of one material draw as one batch";
}

TEST(Runtime, ARunLeavesNothingToTheNext) {
  engine::Log::SetQuiet(true);
  // Declared outside the block so that it outlives the first world and can be tested against the
  // second.
  engine::Ref<GameObject> fromFirst;
  {
    HeadlessHarness first;
    fromFirst = first.GetRuntime().GetWorld().CreateObject("first");
    // The first run is left in an altered state on purpose: a held pointer, three counted frames
    // and half time scale. The second run must show none of it.
    first.PointerDown({10, 10});
    first.Step(3);
    engine::Time::SetTimeScale(0.5f);
    EXPECT_TRUE(fromFirst.IsAlive());
  }
  EXPECT_FALSE(fromFirst.IsAlive());
  HeadlessHarness second;
  GameObject& same = second.GetRuntime().GetWorld().CreateObject("second");
  // With equal indices, a Ref that compared the slot alone would now find the new object. The old
  // Ref must stay dead and give null.
  EXPECT_EQ(same.Id().index, fromFirst.Id().index) << "the same slot in the next run's world";
  EXPECT_FALSE(fromFirst.IsAlive());
  EXPECT_EQ(fromFirst.Get(), nullptr);
  EXPECT_EQ(engine::Time::FrameCount(), 0);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(engine::Input::GetPointer()) << "the first run's held pointer is not the second's";
}

TEST(Runtime, FrameRunsItsPhasesInTheDocumentedOrder) {
  engine::Log::SetQuiet(true);
  HeadlessHarness h;
  engine::World& world = h.GetRuntime().GetWorld();
  Journal j;
  // FrameRecorder::Update asks for scene 1, and this builder notes the moment it is really loaded.
  h.GetRuntime().Scenes().Register(1, "next", [&](engine::World&) { j.push_back("scene load"); });

  GameObject& cam = world.CreateObject("camera");
  cam.AddComponent<engine::Camera>();
  cam.GetTransform().SetPosition({0, 0, -10});
  // One object that is both a UI raycast target and a collider under the centre.
  GameObject& canvas = world.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {1080, 1920};
  canvas.AddComponent<engine::RectTransform>();
  GameObject& target = world.CreateObject("target", &canvas.GetTransform());
  target.AddComponent<engine::RectTransform>().Stretch();
  target.AddComponent<engine::Image>().blocksScene = false;  // both see the press
  FrameRecorder& recorder = target.AddComponent<FrameRecorder>();
  recorder.j = &j;
  struct ColliderNote : engine::Behaviour {
    Journal* j;
    void OnMouseDown() override { j->push_back("collider pointer"); }
  };
  GameObject& box = world.CreateObject("box");
  box.AddComponent<engine::BoxCollider>();
  box.AddComponent<ColliderNote>().j = &j;

  h.PointerDown({270, 480});
  h.Step();
  // The press reaches the UI first and then the collider, both before Update. Routines resume
  // after Update, tweens follow, and LateUpdate comes after both. The object destroyed in Update
  // still gets LateUpdate and OnGui, and its OnDestroy runs before the next scene is built.
  EXPECT_EQ(j, (Journal{"Start", "ui pointer", "collider pointer", "Update", "routine", "tween", "LateUpdate", "OnGui",
                        "OnDestroy", "scene load"}));
  EXPECT_EQ(h.GetRuntime().Scenes().ActiveSceneIndex(), 1);
}

TEST(Runtime, OnlyOneRunsAtATime) {
  engine::Log::SetQuiet(true);
  // Also requires that earlier tests in this process have left no Runtime behind.
  EXPECT_FALSE(engine::Runtime::Exists());
  EXPECT_THROW(engine::Runtime::Get(), std::logic_error);
  {
    HeadlessHarness h;
    EXPECT_EQ(&engine::Runtime::Get(), &h.GetRuntime());
    // The destructor does not run for an object whose constructor throws, so anything the refused
    // Runtime had replaced would stay replaced. The checks that follow look for this in the
    // current Runtime and in the tween manager.
    EXPECT_THROW(engine::Runtime second(engine::RuntimeServices{}), std::logic_error);
    EXPECT_EQ(&engine::Runtime::Get(), &h.GetRuntime());
    // The refused one leaves the first in charge, its tweens included.
    EXPECT_EQ(engine::TweenManager::Current(), &h.GetRuntime().Tweens());
    float value = 0.0f;
    engine::Tween t = engine::Tweens().To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    EXPECT_TRUE(t.IsActive());
    // Killed while value is still in scope, because both of the tween's lambdas refer to it.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
  }
  EXPECT_FALSE(engine::Runtime::Exists());
}

TEST(Runtime, APressOnTheUiReachesTheSceneBehindOnlyThroughAGraphicThatLetsItThrough) {
  engine::Log::SetQuiet(true);
  struct Case {
    const char* what;
    bool blocksScene;
    bool colliderPressed;
  };
  for (const Case& c : {Case{"a window over the scene keeps the press", true, false},
                        Case{"a transparent tap surface passes it on", false, true}}) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so no press, object or count carries over from the case before.
    HeadlessHarness h;
    engine::World& world = h.GetRuntime().GetWorld();
    world.CreateObject("camera").AddComponent<engine::Camera>().GetTransform().SetPosition({0, 0, -10});
    GameObject& canvas = world.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    GameObject& panel = world.CreateObject("panel", &canvas.GetTransform());
    panel.AddComponent<engine::RectTransform>().Stretch();
    panel.AddComponent<engine::Image>().blocksScene = c.blocksScene;
    struct Pressed : engine::Behaviour {
      int downs = 0;
      void OnMouseDown() override { ++downs; }
    };
    GameObject& box = world.CreateObject("box");
    box.AddComponent<engine::BoxCollider>();
    Pressed& pressed = box.AddComponent<Pressed>();
    h.Tap({270, 480});
    EXPECT_EQ(pressed.downs, c.colliderPressed ? 1 : 0);
    // With the panel hidden nothing stands in the way.
    panel.SetActive(false);
    h.Tap({270, 480});
    // The count runs on from the first tap: it goes from 0 to 1 where the panel blocks and from 1
    // to 2 where it lets the press through.
    EXPECT_EQ(pressed.downs, c.colliderPressed ? 2 : 1);
  }
}
