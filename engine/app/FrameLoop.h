#pragma once
// The desktop's frame callback: polls the window, runs one Runtime frame drawn
// with the GL renderer, and presents it when it drew anything; paced to the
// display where the driver does not wait for it. Run loops it until the window closes;
// a platform that owns the loop (a browser, a phone) calls RunFrame from its
// own per-frame callback instead. The loop gives the runtime its renderer and
// takes it back before the window, and its GL context, goes.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/FramePacer.h"

#include <optional>

namespace engine {

class AssetPreload;
class Runtime;
class Window;

struct FrameLoopOptions {
  int frames = -1;         // stop after this many frames (-1: until the window closes)
  std::string screenshot;  // write the last of `frames` here as a PNG
  bool paced = false;      // offscreen too, wait like a display (probes of idle cost)
  // A driver of the run (a script): may set each frame's input, and ends the
  // run by returning false.
  std::function<bool(InputFrame&)> beforeFrame;
  // After each frame is drawn; `savePng` writes that frame.
  std::function<void(const std::function<bool(const std::string&)>& savePng)> afterFrame;
};

class FrameLoop {
 public:
  // A long stall is not allowed to jump the game ahead.
  static constexpr float kMaxFrameSeconds = 0.1f;
  // Offscreen frames come as fast as they render; each counts as one 60 Hz
  // refresh so a capture after N frames shows the game N/60 seconds in.
  static constexpr float kOffscreenFrameSeconds = 1.0f / 60.0f;
  // How often the idle probes are told the frames run and presented so far.
  static constexpr double kCountReportSeconds = 0.25;

  // Nullptr, after logging why, when the renderer cannot start on the window.
  static std::unique_ptr<FrameLoop> Create(Runtime& runtime, Window& window, std::unique_ptr<AssetPreload> preload,
                                           FrameLoopOptions options = {});
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // One frame; false once the run is over (the window closed, the frames ran out).
  bool RunFrame();
  void Run();
  int FramesRun() const { return frames_; }
  int FramesPresented() const { return presented_; }
  // The screenshot asked for could not be written (the log says why).
  bool ScreenshotFailed() const { return screenshotFailed_; }

 private:
  FrameLoop(Runtime& runtime, Window& window, FrameLoopOptions options);

  Runtime& runtime_;
  Window& window_;
  FrameLoopOptions options_;
  int frames_ = 0;
  int presented_ = 0;
  int shownScene_ = -1;
  std::optional<FramePacer> pacer_;
  bool screenshotFailed_ = false;
  double lastSeconds_;
  double countReportedSeconds_ = 0.0;
};

}  // namespace engine
