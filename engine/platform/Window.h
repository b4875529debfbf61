#pragma once
// The game's one window and its OpenGL ES 3.0 context, plus the per-frame
// input poll. The app owns the Window; the renderer only needs its context
// to be current, which it is from Create() until destruction.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/PlatformInput.h"

namespace engine {

struct WindowOptions {
  std::string title;  // the app names its window
  int width = 540;    // window size in points; high-DPI screens give more pixels
  int height = 960;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  // The renderer multisamples its own scene target: a multisampled window
  // costs start-up time and memory for what the overlay does not need.
  int msaaSamples = 0;  // falls back to none when the driver refuses
  // Render with no display through SDL's offscreen driver (EGL, Mesa). Also
  // chosen when SDL_VIDEODRIVER=offscreen is set in the environment.
  bool offscreen = false;
};

class Window {
 public:
  // Nullptr, after one error line in the log, when no display or no GL ES 3.0
  // context can be had.
  static std::unique_ptr<Window> Create(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains the event queue into this frame's input.
  const PlatformInput& PollInput();
  const PlatformInput& Input() const;
  void Present();
  // For the start-up probes (CUBEFLOOD_REPORT_FIRST_PRESENT set): the next
  // present is finished and `line` printed; otherwise nothing.
  void ReportNextPresent(std::string line);

  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  bool IsFullscreen() const;

  glm::ivec2 DrawableSize() const;  // pixels: what the renderer draws into
  glm::ivec2 WindowSize() const;    // points
  bool IsOffscreen() const;
  double RefreshHz() const;  // the display's refresh rate; 0 when it does not say
  // How many frames old the back buffer about to be drawn is: 1 holds the
  // frame presented last, 0 means its contents are unknown.
  int BackBufferAge() const;
  std::string GlDescription() const;  // version and renderer, for the log

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
