#include "engine/app/FrameLoop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "tests/engine/render/OffscreenGl.h"

namespace {

constexpr int kFrames = 3;
constexpr int kBoxes = 4;

// The desktop's frame callback on an offscreen window: each call is one whole
// Runtime frame, drawn; the run ends at the frame count with a screenshot, and
// the renderer goes back before the window does.
TEST(FrameLoop, EachCallIsOneDrawnFrameUntilTheCountRunsOut) {
  engine::Log::SetQuiet(true);
  engine::HeadlessHarness h;
  engine::World& world = h.GetRuntime().GetWorld();
  engine::GameObject& cam = world.CreateObject("camera");
  cam.AddComponent<engine::Camera>();
  cam.GetTransform().SetPosition({0, 0, -10});
  auto material = std::make_shared<engine::Material>();
  for (int i = 0; i < kBoxes; ++i) {
    engine::GameObject& box = world.CreateObject("box");
    box.GetTransform().SetPosition({static_cast<float>(i) - 1.5f, 0, 0});
    box.AddComponent<engine::MeshRenderer>(engine::MeshShape::Box, material);
  }
  const std::string shot = render_test::OutputPath("frame_loop_last.png");
  std::filesystem::remove(shot);

  render_test::OffscreenGl gl;
  gl.Open(96, 128);  // only its window is used: the loop makes its own renderer
  delete gl.backend;
  gl.backend = nullptr;
  if (!gl.window) GTEST_SKIP() << "no EGL display for SDL's offscreen driver";
  {
    std::unique_ptr<engine::FrameLoop> loop;
    {
#if defined(__SANITIZE_ADDRESS__)
      __lsan::ScopedDisabler driverAllocations;
#endif
      loop = engine::FrameLoop::Create(h.GetRuntime(), *gl.window, nullptr, {kFrames, shot, false, {}, {}});
    }
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(h.GetRuntime().ScreenSize(), glm::ivec2(96, 128)) << "the runtime draws at the window's size";
    for (int n = 1; n < kFrames; ++n) EXPECT_TRUE(loop->RunFrame()) << "frame " << n;
    EXPECT_FALSE(loop->RunFrame()) << "the last frame says the run is over";
    EXPECT_FALSE(loop->RunFrame());
    EXPECT_EQ(loop->FramesRun(), kFrames);
    EXPECT_EQ(engine::Time::FrameCount(), kFrames);
    EXPECT_NEAR(engine::Time::UnscaledNow(), kFrames * engine::FrameLoop::kOffscreenFrameSeconds, 1e-6)
        << "offscreen frames count as 60 Hz refreshes";
    EXPECT_EQ(h.GetRuntime().RenderStats().instances, kBoxes);
    EXPECT_TRUE(std::filesystem::exists(shot));
  }
  EXPECT_FALSE(h.GetRuntime().HasRenderer()) << "the loop takes its renderer back while the window still exists";
  gl.Close();
}

}  // namespace
