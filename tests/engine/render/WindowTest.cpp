#include "engine/platform/Window.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/render/OwnXServer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::unique_ptr<engine::Window> OpenOffscreen(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
  // Covers allocations made until this function returns, so leaks made later in a test are still
  // reported.
  __lsan::ScopedDisabler driverAllocations;  // Mesa's, freed by unloading it
#endif
  engine::WindowOptions options;
  options.offscreen = true;
  options.width = width;
  options.height = height;
  return engine::Window::Create(options);
}

TEST(Window, OffscreenWindowReportsItsDrawableSizeAndResizes) {
  auto window = OpenOffscreen(360, 640);
  if (!window) GTEST_SKIP() << "no EGL display for SDL's offscreen driver";
  EXPECT_TRUE(window->IsOffscreen());
  EXPECT_NE(window->GlDescription().find("OpenGL ES"), std::string::npos) << window->GlDescription();
  const engine::PlatformInput& first = window->PollInput();
  EXPECT_EQ(first.width, window->DrawableSize().x);
  EXPECT_EQ(first.height, window->DrawableSize().y);
  EXPECT_GE(first.width, 360);
  EXPECT_FALSE(first.resized);
  EXPECT_FALSE(first.quitRequested);

  window->ToggleFullscreen();
  EXPECT_TRUE(window->IsFullscreen());
  const engine::PlatformInput& after = window->PollInput();
  if (window->DrawableSize() != glm::ivec2(first.width, first.height)) {
    EXPECT_TRUE(after.resized) << "a fullscreen switch that changes the size is a resize";
    EXPECT_EQ(after.width, window->DrawableSize().x);
  }
  // Nothing changes the window between this poll and the one before, so the flag must have dropped
  // again.
  EXPECT_FALSE(window->PollInput().resized) << "reported once";
}

TEST(Window, NoDisplayGivesNoWindowAndOneClearError) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the pointer from getenv; afterwards old only tells set
  // from unset.
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no_such_display", 1);
  engine::Log::SetQuiet(true);
  engine::Log::ClearHistory();
  EXPECT_EQ(engine::Window::Create(), nullptr);
  ASSERT_EQ(engine::Log::History().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("error: window: no display"));
  engine::Log::SetQuiet(false);
  if (old) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
}

// A variable set for one scope and put back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

std::array<uint8_t, 4> PixelAt(int x, int y) {
  std::array<uint8_t, 4> p{};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

// Whether the current surface's config offers preserved swaps.
bool ConfigCanPreserve() {
  const EGLDisplay display = eglGetCurrentDisplay();
  EGLint id = 0, found = 0, type = 0;
  EGLConfig config = nullptr;
  if (!eglQuerySurface(display, eglGetCurrentSurface(EGL_DRAW), EGL_CONFIG_ID, &id)) return false;
  const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
  return eglChooseConfig(display, wanted, &config, 1, &found) && found == 1 &&
         eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &type) && (type & EGL_SWAP_BEHAVIOR_PRESERVED_BIT);
}

// Without buffer age (Mesa's X11 EGL) the window keeps its back buffer
// across swaps, so a frame that redraws a corner still shows the rest.
TEST(Window, ARealWindowKeepsWhatItPresentedForAPartialRedraw) {
  render_test::OwnXServer x;
  if (x.Display().empty()) GTEST_SKIP() << "no Xvfb";
  ScopedEnv display("DISPLAY", x.Display().c_str());
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler driverAllocations;  // the X11 driver's, freed by unloading it
#endif
  engine::WindowOptions options;
  options.width = 64;
  options.height = 64;
  std::unique_ptr<engine::Window> window = engine::Window::Create(options);
  if (!window) GTEST_SKIP() << "no GL ES window on " << x.Display();
  ASSERT_FALSE(window->IsOffscreen());
  EXPECT_EQ(window->BackBufferAge(), 0) << "nothing presented yet";
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  window->Present();
  const int age = window->BackBufferAge();
  if (age == 0 && !ConfigCanPreserve()) GTEST_SKIP() << "neither buffer age nor preserved swaps here";
  if (age > 1) GTEST_SKIP() << "back buffers here are " << age << " frames old";
  ASSERT_EQ(age, 1) << "the window's config can preserve its buffer: partial frames must not be lost";
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 8, 8);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  window->Present();
  ASSERT_EQ(window->BackBufferAge(), 1);
  EXPECT_EQ(PixelAt(2, 2), (std::array<uint8_t, 4>{0, 255, 0, 255})) << "the redrawn corner";
  EXPECT_EQ(PixelAt(40, 40), (std::array<uint8_t, 4>{255, 0, 0, 255})) << "what the frame before left";
}

}  // namespace
