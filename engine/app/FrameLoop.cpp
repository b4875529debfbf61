#include "engine/app/FrameLoop.h"

#include <algorithm>
#include <chrono>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/Milestone.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/scene/AssetPreload.h"

namespace engine {
namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<FrameLoop> FrameLoop::Create(Runtime& runtime, Window& window, std::unique_ptr<AssetPreload> preload,
                                             FrameLoopOptions options) {
  // The backend is made before the runtime is touched, so a failure here leaves the runtime as it
  // was.
  std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create();
  if (!backend) {
    Log::Error("the renderer could not start");
    return nullptr;
  }
  glm::ivec2 size = window.DrawableSize();
  runtime.SetScreenSize(size.x, size.y);
  runtime.AttachRenderer(std::move(backend), std::move(preload));
  return std::unique_ptr<FrameLoop>(new FrameLoop(runtime, window, std::move(options)));
}

FrameLoop::FrameLoop(Runtime& runtime, Window& window, FrameLoopOptions options)
    : runtime_(runtime), window_(window), options_(std::move(options)), lastSeconds_(SteadySeconds()) {
  if (!window_.IsOffscreen() || options_.paced) pacer_.emplace(window_.RefreshHz());
}

FrameLoop::~FrameLoop() { runtime_.DetachRenderer(); }

bool FrameLoop::RunFrame() {
  if (options_.frames >= 0 && frames_ >= options_.frames) return false;
  const PlatformInput& in = window_.PollInput();
  if (in.quitRequested) return false;
  if (in.KeyDown(Key::F11)) window_.ToggleFullscreen();
  if (in.width > 0 && in.height > 0) runtime_.SetScreenSize(in.width, in.height);
  double now = SteadySeconds();
  float dt = kOffscreenFrameSeconds;
  if (!window_.IsOffscreen()) dt = std::min(kMaxFrameSeconds, static_cast<float>(now - lastSeconds_));
  lastSeconds_ = now;
  InputFrame input{in.pointer, in.pointerPressed, in.pointerHeld, in.pointerReleased, in.keysDown, in.pointerCancelled};
  if (options_.beforeFrame && !options_.beforeFrame(input)) return false;
  if (in.exposed) runtime_.ForgetLastFrame();
  bool last = options_.frames >= 0 && frames_ + 1 == options_.frames;
  // A script may capture any frame, so its frames are always drawn.
  if ((last && !options_.screenshot.empty()) || options_.afterFrame) runtime_.ForceNextDraw();
  if (RenderBackend* backend = runtime_.Renderer()) backend->SetTargetAge(window_.BackBufferAge());
  runtime_.Frame(dt, input);
  ++frames_;
  const bool drawn = runtime_.FrameDrawn();
  if (options_.afterFrame) {
    options_.afterFrame([this](const std::string& png) {
      RenderBackend* backend = runtime_.Renderer();
      return backend && backend->SavePng(png);
    });
  }
  if (drawn && last && !options_.screenshot.empty()) {
    RenderBackend* backend = runtime_.Renderer();
    if (backend && backend->SavePng(options_.screenshot)) {
      Log::Info("screenshot: " + options_.screenshot);
    } else {
      Log::Error("screenshot: cannot write " + options_.screenshot);
      screenshotFailed_ = true;
    }
  }
  if (drawn) {
    if (pacer_) pacer_->PresentStarting();
    if (const int scene = runtime_.Scenes().ActiveSceneIndex(); scene != shownScene_) {
      shownScene_ = scene;
      window_.ReportNextPresent("window: scene " + std::to_string(scene) + " first presented");
    }
    window_.Present();
    ++presented_;
  }
  if (pacer_) pacer_->EndFrame(drawn);
#ifndef __EMSCRIPTEN__
  // The idle probes count presents over a stretch of wall time they choose.
  if (Milestone::Wanted() && now - countReportedSeconds_ >= kCountReportSeconds) {
    countReportedSeconds_ = now;
    Milestone::Report("frames: " + std::to_string(frames_) + " run, " + std::to_string(presented_) + " presented");
  }
#endif
  return !last;
}

void FrameLoop::Run() {
  while (RunFrame()) {}
}

}  // namespace engine
