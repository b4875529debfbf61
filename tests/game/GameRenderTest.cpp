// Draws the first shipped level through the real scene and the GL renderer,
// at its start and after its resolution, and keeps the pictures in the build
// folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/diagnostics/ScriptRunner.h"
#include "game/input/TutorialHandGuide.h"
#include "tests/game/RenderedScenario.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class GameRenderTest : public RenderedScenario<kWidth, kHeight> {
 protected:
  engine::PixelImage Shoot(const std::string& name) {
    engine::PixelImage image = Draw();
    EXPECT_TRUE(image.SavePng(render_test::OutputPath(name))) << name;
    return image;
  }

  static glm::vec3 At(const engine::PixelImage& image, glm::vec2 screen) {
    const glm::u8vec4 c = image.At(int(screen.x), image.Height() - 1 - int(screen.y));
    return glm::vec3(c) / 255.0f;
  }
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

TEST_F(GameRenderTest, TheSettingsWindowDimsEverythingUnderItsCardTheTutorialHandToo) {
  Options options;
  options.width = kWidth;
  options.height = kHeight;
  Boot("", options);  // level 1, fresh install: the tutorial hand runs
  harness->StepSeconds(2.6f);
  auto* guide = harness->GetRuntime().GetWorld().FindObjectOfType<game::TutorialHandGuide>();
  ASSERT_TRUE(guide && guide->TutorialFinger());
  engine::World& world = harness->GetRuntime().GetWorld();
  engine::GameObject* gear = game::ScriptRunner::FindPressable(world, "settingsButton");
  ASSERT_NE(gear, nullptr);
  harness->Tap(game::ScriptRunner::CentreOf(*gear));
  harness->StepSeconds(1.0f);
  ASSERT_TRUE(guide->TutorialFinger()) << "the hand should still be there, under the dim";
  const engine::PixelImage image = Shoot("settings_over_tutorial.png");

  // The card and its close button, which stands out over the card's corner.
  struct Box {
    glm::vec2 lo, hi;
  };
  std::vector<Box> lit;
  for (const char* name : {"Card", "exitButton"}) {
    engine::GameObject* o = game::ScriptRunner::FindPressable(world, name);
    ASSERT_NE(o, nullptr) << name;
    auto* rect = o->GetComponent<engine::RectTransform>();
    constexpr float kEdge = 4.0f;  // antialiased edges
    lit.push_back({glm::vec2(rect->GetTransform().TransformPoint({rect->RectMin(), 0.0f})) - kEdge,
                   glm::vec2(rect->GetTransform().TransformPoint({rect->RectMax(), 0.0f})) + kEdge});
  }
  // White under the dim is far darker than white over it.
  float brightest = 0.0f;
  for (int y = 0; y < kHeight; y += 3)
    for (int x = 0; x < kWidth; x += 3) {
      auto inside = [&](const Box& b) { return x >= b.lo.x && x <= b.hi.x && y >= b.lo.y && y <= b.hi.y; };
      if (std::any_of(lit.begin(), lit.end(), inside)) continue;
      const glm::vec3 c = At(image, {x, y});
      brightest = std::max(brightest, std::max(c.r, std::max(c.g, c.b)));
    }
  EXPECT_LT(brightest, 0.6f) << "something is drawn over the settings window's dim";
}

}  // namespace
