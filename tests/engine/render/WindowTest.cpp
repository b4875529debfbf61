/*
 * Opens a window with SDL's offscreen driver and checks its size, polled input and fullscreen
 * switch, then makes creation fail and checks what is logged. Both tests lean on the process
 * around them: the first skips when no window can be made, and the second changes SDL_VIDEODRIVER
 * and puts it back at its end.
 */
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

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

}  // namespace
