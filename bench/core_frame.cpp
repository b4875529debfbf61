// One whole engine frame (Runtime::Step through the headless harness) with
// 1,000 live tweens and 100 running routines on 100 scene objects, a screen
// canvas, the frame-time overlay shown, and a pointer that is pressed, dragged
// and released: its time, and the heap allocations a frame makes once the
// scene is in its steady state (the goal is none).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/diagnostics/PerformansIncele.h"

namespace {

constexpr int kObjects = 100;  // each hosts one routine
constexpr int kTweens = 1000;
constexpr int kReservedSequences = 200;
constexpr int kTransformTweensPerObject = 3;  // move, scale, rotate
constexpr int kValueTweens = kTweens - kObjects * kTransformTweensPerObject;
// One value tween in this many is a one-shot that re-creates itself when done,
// as the game's tweens come and go.
constexpr int kOneShotEvery = 10;
constexpr float kShortestTween = 0.4f;
constexpr float kTweenSpread = 2.0f;
constexpr float kRoutineWait = 0.05f;
constexpr float kWanderStep = 0.001f;
constexpr int kImages = 8;
constexpr int kWarmUpFrames = 600;
constexpr int kCountedFrames = 3000;
constexpr int kPointerCycleFrames = 30;  // press, drag across the screen, release
constexpr glm::vec2 kScreen{540.0f, 960.0f};

float Duration(int i) { return kShortestTween + kTweenSpread * static_cast<float>((i * 7919) % 1000) / 1000.0f; }

// A routine host: waits a little, moves its object, waits a frame, forever.
struct Wanderer : engine::Behaviour {
  engine::Routine Wander() {
    for (;;) {
      co_await engine::WaitForSeconds{kRoutineWait};
      GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(kWanderStep, 0, 0));
      co_await engine::NextFrame{};
    }
  }
  void Start() override { StartRoutine(Wander()); }
};

float gValues[kValueTweens];

void StartValueTween(int i) {
  float* v = &gValues[i];
  engine::Tween t = engine::Tweens().To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, Duration(i));
  if (i % kOneShotEvery == 0) {
    t.OnComplete([i] { StartValueTween(i); });
  } else {
    t.SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// The scene: a camera, 100 objects with colliders, tweens and routines, and a
// canvas of images the pointer passes over.
void BuildScene(engine::HeadlessHarness& h) {
  engine::Runtime& rt = h.GetRuntime();
  engine::World& world = rt.GetWorld();
  rt.Tweens().SetCapacity(kTweens, kReservedSequences);
  engine::GameObject& cam = world.CreateObject("camera");
  cam.AddComponent<engine::Camera>();
  cam.GetTransform().SetPosition({0, 0, -20});
  for (int i = 0; i < kObjects; ++i) {
    engine::GameObject& o = world.CreateObject("object " + std::to_string(i));
    engine::Transform& t = o.GetTransform();
    t.SetPosition({static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 5.0f, 0});
    o.AddComponent<engine::BoxCollider>();
    o.AddComponent<Wanderer>();
    engine::Move(t, t.Position() + glm::vec3(0, 0.5f, 0), Duration(i)).SetLoops(-1, engine::LoopType::Yoyo);
    engine::Scale(t, 0.8f, Duration(i + 1)).SetLoops(-1, engine::LoopType::Yoyo);
    engine::Rotate(t, {0, 0, 180}, Duration(i + 2), engine::RotateMode::FastBeyond360).SetLoops(-1);
  }
  for (int i = 0; i < kValueTweens; ++i) StartValueTween(i);

  engine::GameObject& canvas = world.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {1080, 1920};
  canvas.AddComponent<engine::RectTransform>();
  for (int i = 0; i < kImages; ++i) {
    engine::GameObject& image = world.CreateObject("image", &canvas.GetTransform());
    float row = static_cast<float>(i) / kImages;
    image.AddComponent<engine::RectTransform>().Place({0.5f, row}, {400, 100});
    image.AddComponent<engine::Image>();
  }
  world.CreateObject("frame time").AddComponent<game::PerformansIncele>();
  game::PerformansIncele::SetShown(true);
}

// One frame of the scripted pointer, then the engine step.
void Frame(engine::HeadlessHarness& h, int n) {
  int phase = n % kPointerCycleFrames;
  glm::vec2 p{kScreen.x * static_cast<float>(phase) / kPointerCycleFrames, kScreen.y * 0.5f};
  if (phase == 0)
    h.PointerDown(p);
  else if (phase == kPointerCycleFrames - 1)
    h.PointerUp(p);
  else
    h.PointerMove(p);
  h.Step();
}

void CoreFrame(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::HeadlessHarness h;
  BuildScene(h);
  int n = 0;
  for (; n < kWarmUpFrames; ++n) Frame(h, n);
  bench::AllocationMeter allocations;
  for (int end = n + kCountedFrames; n < end; ++n) Frame(h, n);
  const uint64_t counted = allocations.Count();
  for (auto _ : state) Frame(h, n++);
  engine::TweenPoolStats stats = h.GetRuntime().Tweens().Stats();
  state.counters["tweens"] = h.GetRuntime().Tweens().ActiveTweenCount();
  state.counters["routines"] = static_cast<double>(h.GetRuntime().GetWorld().Routines().RunningCount());
  state.counters["allocs_per_frame"] = static_cast<double>(counted) / kCountedFrames;
  state.counters["pool_growths"] = stats.tweenGrowths + stats.sequenceGrowths;
}
BENCHMARK(CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
