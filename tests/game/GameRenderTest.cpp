// Draws the first shipped level through the real scene and the GL renderer,
// at its start and after its resolution, and keeps the pictures in the build
// folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/scene/SceneRenderer.h"
#include "game/board/ScoreBoardPanel.h"
#include "tests/game/Scenario.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class GameRenderTest : public Scenario {
 protected:
  static void SetUpTestSuite() {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps allocations for the process's life; they are not ours.
    __lsan::ScopedDisabler driverAllocations;
#endif
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    window_ = engine::Window::Create(options).release();
    if (window_) backend_ = engine::GlRenderBackend::Create().release();
  }
  static void TearDownTestSuite() {
    delete backend_;
    backend_ = nullptr;
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no EGL display for SDL's offscreen driver (Mesa EGL missing?)";
    ASSERT_NE(backend_, nullptr) << "window opened but the GL renderer failed to build";
  }

  engine::PixelImage Shoot(const std::string& name) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (!renderer_) renderer_ = std::make_unique<engine::SceneRenderer>(*backend_, harness->GetRuntime().Res());
    engine::RenderFrame frame;
    renderer_->Build(harness->GetRuntime().GetWorld(), harness->GetRuntime().Ui(), {kWidth, kHeight}, frame);
    backend_->Render(frame);
    engine::PixelImage image = backend_->ReadPixels();
    const std::filesystem::path dir = std::filesystem::path(CUBEFLOOD_BINARY_DIR) / "test_output";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(image.SavePng((dir / name).string())) << name;
    return image;
  }
  void TearDown() override { renderer_.reset(); }

  static glm::vec3 At(const engine::PixelImage& image, glm::vec2 screen) {
    const glm::u8vec4 c = image.At(int(screen.x), image.Height() - 1 - int(screen.y));
    return glm::vec3(c) / 255.0f;
  }

  static inline engine::Window* window_ = nullptr;
  static inline engine::GlRenderBackend* backend_ = nullptr;
  std::unique_ptr<engine::SceneRenderer> renderer_;
};

TEST_F(GameRenderTest, FirstLevelAtStartAndAfterItsResolution) {
  Options options;
  options.width = kWidth;
  options.height = kHeight;
  Boot("", options);  // the shipped levels, fresh install: level 1
  harness->StepSeconds(0.6f);
  const engine::PixelImage start = Shoot("level01_start.png");
  ASSERT_EQ(start.Width(), kWidth);
  ASSERT_EQ(start.Height(), kHeight);

  // The far corner from the rival; the top of its cube once it is there.
  const int top = Grid().allBlockList.front()->blockCoord.y;
  const int right = Grid().allBlockList.back()->blockCoord.x;
  const glm::vec2 corner = ScreenOf(TileCentre(right, top) + glm::vec3(0, 0.6f, 0));
  Drop(0, right, top);
  ASSERT_TRUE(PlayOut());
  ASSERT_EQ(Grid().Winner(), game::BlockType::Player);
  harness->StepSeconds(0.4f);
  const engine::PixelImage counted = Shoot("level01_resolved.png");
  harness->StepSeconds(1.5f);
  Shoot("level01_result_screen.png");

  // The corner tile now carries the player's cube; the first frame had a bare tile there.
  const glm::vec3 before = At(start, corner), after = At(counted, corner);
  EXPECT_GT(glm::length(before - after), 0.1f) << "no visible change at the dropped tile";
  // The scene is drawn, not just cleared: the picture holds more than a handful of colours.
  int changed = 0;
  for (int y = 0; y < kHeight; y += 8)
    for (int x = 0; x < kWidth; x += 8)
      if (glm::length(At(start, {x, y}) - At(start, {0, 0})) > 0.05f) ++changed;
  EXPECT_GT(changed, (kWidth / 8) * (kHeight / 8) / 4);
}

}  // namespace
