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
#include "tests/engine/render/OffscreenGl.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class GameRenderTest : public Scenario {
 protected:
  static void SetUpTestSuite() { gl_.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { gl_.Close(); }
  void SetUp() override {
    REQUIRE_OFFSCREEN_GL(gl_);
  }

  engine::PixelImage Shoot(const std::string& name) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (!renderer_) renderer_ = std::make_unique<engine::SceneRenderer>(*gl_.backend, harness->GetRuntime().Res());
    engine::RenderFrame frame;
    renderer_->Build(harness->GetRuntime().GetWorld(), harness->GetRuntime().Ui(), {kWidth, kHeight}, frame);
    gl_.backend->Render(frame);
    engine::PixelImage image = gl_.backend->ReadPixels();
    EXPECT_TRUE(image.SavePng(render_test::OutputPath(name))) << name;
    return image;
  }
  void TearDown() override { renderer_.reset(); }

  static glm::vec3 At(const engine::PixelImage& image, glm::vec2 screen) {
    const glm::u8vec4 c = image.At(int(screen.x), image.Height() - 1 - int(screen.y));
    return glm::vec3(c) / 255.0f;
  }

  static inline render_test::OffscreenGl gl_;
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
