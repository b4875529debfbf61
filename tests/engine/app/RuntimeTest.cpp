#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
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
    engine::Tweens()
        .To([] { return 0.0f; }, [this](float) { Note("tween"); }, 1.0f, 10.0f)
        .SetTarget(Owner().Id());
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

}  // namespace

TEST(Runtime, FrameRunsItsPhasesInTheDocumentedOrder) {
  engine::Log::SetQuiet(true);
  HeadlessHarness h;
  engine::World& world = h.GetRuntime().GetWorld();
  Journal j;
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
  target.AddComponent<engine::Image>();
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
  EXPECT_EQ(j, (Journal{"Start", "ui pointer", "collider pointer", "Update", "routine", "tween", "LateUpdate", "OnGui",
                        "OnDestroy", "scene load"}));
  EXPECT_EQ(h.GetRuntime().Scenes().ActiveSceneIndex(), 1);
}

TEST(Runtime, OnlyOneRunsAtATime) {
  engine::Log::SetQuiet(true);
  EXPECT_FALSE(engine::Runtime::Exists());
  EXPECT_THROW(engine::Runtime::Get(), std::logic_error);
  {
    HeadlessHarness h;
    EXPECT_EQ(&engine::Runtime::Get(), &h.GetRuntime());
    EXPECT_THROW(engine::Runtime second(engine::RuntimeServices{}), std::logic_error);
    EXPECT_EQ(&engine::Runtime::Get(), &h.GetRuntime());
    // The refused one leaves the first in charge, its tweens included.
    EXPECT_EQ(engine::TweenManager::Current(), &h.GetRuntime().Tweens());
    float value = 0.0f;
    engine::Tween t = engine::Tweens().To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
  }
  EXPECT_FALSE(engine::Runtime::Exists());
}
