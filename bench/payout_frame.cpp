// Cost of the victory payout's frame, in which the collect press throws fifty
// coins with their tweens into the coin counter, against an ordinary play
// frame (a cube dragged over the board) of the same level in the same run,
// and against the victory screen's frame just before the press.
// Both frames are the whole CPU side of the loop: the game's step and the
// build and batching of the render frame (headless backend, no GPU). The
// tween pool's figures show whether the burst outgrew the board's reserve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/board/CubeGeometry.h"
#include "game/content/GameScenes.h"
#include "game/diagnostics/HeadlessPlay.h"
#include "game/input/StartingDragArea.h"
#include "game/ui/CashPanel.h"
#include "game/ui/VictoryPanel.h"

namespace {

// The first shipped level: one cube, and any tile wins.
constexpr int kLevel = 1;
constexpr game::GridCoord kWinningTile{2, 2};
constexpr float kOpenWaitSeconds = 1.2f;  // past the victory screen's opening delay
constexpr float kDragRadius = 120.0f;     // pixels the held pointer circles by
constexpr float kDragStep = 0.15f;        // radians per frame

class Loop {
 public:
  Loop() {
    engine::Log::SetQuiet(true);
    engine::HeadlessHarness::Options o;
    o.preferences = {{"level", kLevel}, {"tutorial", 0}, {"totalCoin", 0}};
    harness_ = std::make_unique<engine::HeadlessHarness>(o);
    game::GameScenes::Register(harness_->GetRuntime().Scenes());
    renderer_ =
        std::make_unique<engine::SceneRenderer>(backend_, harness_->GetRuntime().Res(), game::CubeGeometry::Mesh());
  }

  engine::HeadlessHarness& H() { return *harness_; }

  // A fresh scene of the level, as a reload builds it.
  void Reload() {
    harness_->Prefs().SetInt("level", kLevel);
    engine::Runtime& rt = harness_->GetRuntime();
    rt.Scenes().LoadScene(game::GameScenes::kGame);
    rt.Scenes().ApplyPendingLoad(rt.GetWorld());
    harness_->Step();
  }

  // One frame as the app runs it, minus the GPU; `render` false leaves out
  // the render frame's build, to see the game's own share.
  void Frame(bool render = true) {
    harness_->Step();
    if (!render) return;
    engine::Runtime& rt = harness_->GetRuntime();
    renderer_->Build(rt.GetWorld(), rt.Ui(), rt.ScreenSize(), frame_);
    backend_.Render(frame_);
  }

  static glm::vec2 ScreenCentre(const engine::Component& c) {
    auto* rt = c.Owner().GetComponent<engine::RectTransform>();
    glm::vec3 p = rt->GetTransform().TransformPoint({(rt->RectMin() + rt->RectMax()) * 0.5f, 0.0f});
    return {p.x, p.y};
  }

 private:
  std::unique_ptr<engine::HeadlessHarness> harness_;
  engine::HeadlessRenderBackend backend_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
  engine::RenderFrame frame_;
};

void ReportPool(benchmark::State& state) {
  engine::TweenPoolStats s = engine::Tweens().Stats();
  state.counters["reservedTweens"] = s.reservedTweens;
  state.counters["peakTweens"] = s.peakTweens;
  state.counters["tweenGrowths"] = s.tweenGrowths;
  state.counters["sequenceGrowths"] = s.sequenceGrowths;
  if (s.tweenGrowths > 0 || s.sequenceGrowths > 0) state.SkipWithError("the tween pool grew past its reserve");
}

// A tray cube held and swept over the board: the drag, its ray and its guide line.
void BM_PlayFrame(benchmark::State& state) {
  Loop loop;
  loop.Reload();
  game::BlockGrid& grid = *game::BlockGrid::instance;
  engine::GameObject* group =
      grid.startingDragArea->startingMovementArea[static_cast<size_t>(grid.Round().movementCountUsed - 1)];
  engine::GameObject& cube = group->GetTransform().GetChild(0).GetChild(0).Owner();
  engine::Camera* cam = engine::Camera::Main();
  glm::vec2 at = glm::vec2(cam->WorldToScreenPoint(cube.GetTransform().TransformPoint({0, 0.15f, 0})));
  glm::vec2 board =
      glm::vec2(cam->WorldToScreenPoint(grid.allBlockList[grid.allBlockList.size() / 2]->GetTransform().Position()));
  loop.H().PointerDown(at);
  loop.Frame();
  float angle = 0.0f;
  const bool render = state.range(0) != 0;
  for (auto _ : state) {
    angle += kDragStep;
    loop.H().PointerMove(board + kDragRadius * glm::vec2(std::cos(angle), std::sin(angle)));
    loop.Frame(render);
  }
  ReportPool(state);
}
BENCHMARK(BM_PlayFrame)->ArgName("render")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Wins the level and waits for the victory screen; its collect button, or
// null after reporting why not.
engine::Button* WinLevel(Loop& loop, benchmark::State& state) {
  loop.Reload();
  std::string error;
  if (!game::HeadlessPlay::DragCube(loop.H(), 0, kWinningTile, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  loop.H().StepUntil([] { return game::BlockGrid::instance->Times().outcome >= 0; }, 10.0f);
  loop.H().StepSeconds(kOpenWaitSeconds);
  engine::Transform& content = game::VictoryPanel::instance->GetTransform().GetChild(0);
  if (!content.Owner().ActiveSelf()) {
    state.SkipWithError("the level was not won");
    return nullptr;
  }
  return content.GetChild(2).Owner().GetComponentInChildren<engine::Button>(true);
}

// The victory screen waiting for its press, the bonus bar sweeping: the
// payout frame's own baseline.
void BM_VictoryScreenFrame(benchmark::State& state) {
  Loop loop;
  if (!WinLevel(loop, state)) return;
  const bool render = state.range(0) != 0;
  for (auto _ : state) loop.Frame(render);
  ReportPool(state);
}
BENCHMARK(BM_VictoryScreenFrame)->ArgName("render")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The frame whose release ends the press on the collect button.
void BM_PayoutFrame(benchmark::State& state) {
  Loop loop;
  int coins = 0;
  const bool render = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Button* button = WinLevel(loop, state);
    if (!button) break;
    glm::vec2 press = Loop::ScreenCentre(*button);
    loop.H().PointerDown(press);
    loop.Frame();
    loop.H().PointerUp(press);
    const int before = game::CashPanel::instance->GetTransform().ChildCount();
    state.ResumeTiming();

    loop.Frame(render);

    state.PauseTiming();
    coins = game::CashPanel::instance->GetTransform().ChildCount() - before;
    state.ResumeTiming();
  }
  state.counters["coins"] = coins;
  ReportPool(state);
}
BENCHMARK(BM_PayoutFrame)->ArgName("render")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
