// The victory and lose screens drawn by the real renderer over a played
// level, saved as PNGs for a look and probed where the layout promises colour.
#include <gtest/gtest.h>

#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/scene/SceneRenderer.h"
#include "game/board/CubeGeometry.h"
#include "game/content/Palette.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

constexpr int kWidth = 720;  // a phone's portrait shape
constexpr int kHeight = 1280;

struct ScreenRect {
  glm::vec2 min, max;
  // Fractions run from the min corner, so (0.1, 0.5) is a point near the left edge at half height.
  glm::vec2 At(float fx, float fy) const { return min + (max - min) * glm::vec2(fx, fy); }
};

// Two opposite corners are enough for a rectangle that is not rotated. Sorting them afterwards
// keeps min below max even if a transform mirrors it. The component's object must have a
// RectTransform.
ScreenRect RectOnScreen(const engine::Component& c) {
  auto* rt = c.Owner().GetComponent<engine::RectTransform>();
  glm::vec3 a = rt->GetTransform().TransformPoint({rt->RectMin(), 0});
  glm::vec3 b = rt->GetTransform().TransformPoint({rt->RectMax(), 0});
  return {glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b))};
}

class ResultScreensRenderTest : public RoundTripFixture {
 protected:
  static void SetUpTestSuite() { gl_.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { gl_.Close(); }
  void SetUp() override { REQUIRE_OFFSCREEN_GL(gl_); }

  void BootLevel(const std::string& level) {
    // The game's screen has the size of the GL surface, so a screen point can be used directly as
    // a pixel position.
    Options o;
    o.width = kWidth;
    o.height = kHeight;
    BootTemplates({level}, o);
  }

  engine::PixelImage Render(const std::string& png) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    engine::Runtime& rt = harness->GetRuntime();
    engine::SceneRenderer renderer(*gl_.backend, rt.Res(), game::CubeGeometry::Mesh());
    engine::RenderFrame frame;
    renderer.Build(rt.GetWorld(), rt.Ui(), rt.ScreenSize(), frame);
    gl_.backend->Render(frame);
    engine::PixelImage image = gl_.backend->ReadPixels();
    EXPECT_TRUE(image.SavePng(render_test::OutputPath(png)));
    return image;
  }

  // Screen points count from the bottom, image rows from the top.
  static glm::vec3 Colour(const engine::PixelImage& image, glm::vec2 p) {
    // With a height of 1280, a point 20 up from the bottom is read from row 1280 - 1 - 20 = 1259.
    const glm::u8vec4 c = image.At(int(p.x), image.Height() - 1 - int(p.y));
    return glm::vec3(c) / 255.0f;
  }
  // How many pixels of the rectangle lie within `tolerance` of `colour`.
  static int CountNear(const engine::PixelImage& image, ScreenRect r, glm::vec3 colour, float tolerance) {
    int n = 0;
    // The upper bounds are excluded, so neighbouring rectangles share no pixel. The rectangle has
    // to lie inside the image, because each point is read without a range check here.
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x)
        if (glm::length(Colour(image, {x, y}) - colour) < tolerance) ++n;
    return n;
  }

  static inline render_test::OffscreenGl gl_;
};

// The weights add up to 1, so black gives 0 and white gives 1.
float Luma(glm::vec3 c) { return glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f)); }

TEST_F(ResultScreensRenderTest, VictoryScreenShowsTheGoldScoreAndTheCollectButton) {
  BootLevel("moves 1\nvalues 5 2 3\ngrid\n.  .  .\n.  .  .\nR1 .  .\n");
  Drop(0, 2, 2);
  ASSERT_TRUE(PlayOut());
  harness->StepSeconds(1.6f);
  ASSERT_TRUE(VictoryContent().ActiveSelf());
  const engine::PixelImage image = Render("victory_screen.png");
  ASSERT_EQ(image.Width(), kWidth);
  ASSERT_EQ(image.Height(), kHeight);

  const ScreenRect score = RectOnScreen(VictoryScore());
  ASSERT_GT(score.min.x, 0.0f);
  ASSERT_LT(score.max.y, float(kHeight));
  EXPECT_GT(CountNear(image, score, glm::vec3(game::palette::kGold), 0.12f), 200) << "no gold score drawn";

  // The button's face is green beside its caption; its caption is white.
  const ScreenRect button = RectOnScreen(VictoryButton());
  const glm::vec3 face = Colour(image, button.At(0.1f, 0.5f));
  EXPECT_GT(face.g, face.r + 0.15f) << "button face " << face.r << "," << face.g << "," << face.b;
  EXPECT_GT(face.g, face.b + 0.15f);
  EXPECT_GT(CountNear(image, button, glm::vec3(1.0f), 0.1f), 100) << "no caption on the button";
  // The board behind the screen is dimmed.
  EXPECT_LT(Luma(Colour(image, {kWidth * 0.5f, 20.0f})), 0.5f);

  // The coin counter stays bright over the dim, and the payout's coins fly over the card.
  const ScreenRect counter = RectOnScreen(*game::CashPanel::instance->cashText);
  EXPECT_GT(CountNear(image, counter, glm::vec3(1.0f), 0.1f), 50) << "the coin counter is dimmed";
  const glm::vec3 coinColour = Colour(image, RectOnScreen(*game::CashPanel::instance->cashImage).At(0.3f, 0.5f));
  const ScreenRect card =
      RectOnScreen(*VictoryContent().GetTransform().GetChild(1).Owner().GetComponent<engine::RectTransform>());
  const int coinPixelsBefore = CountNear(image, card, coinColour, 0.1f);
  Tap(VictoryButton());
  harness->StepSeconds(0.5f);
  const engine::PixelImage collect = Render("victory_collect.png");
  EXPECT_GT(CountNear(collect, card, coinColour, 0.1f), coinPixelsBefore + 2000) << "the flying coins are hidden";
}

TEST_F(ResultScreensRenderTest, LoseScreenShowsItsMessageAndTheReplayButton) {
  // A cube of 2 meets a rival of 9, which leads to the lose screen.
  BootLevel("moves 1\nvalues 2 2 2\ngrid\n.  .  .\n.  R9 .\n.  .  .\n");
  Drop(0, 0, 0);
  ASSERT_TRUE(PlayOut());
  harness->StepSeconds(0.8f);
  ASSERT_TRUE(LoseChild(2).ActiveSelf());
  const engine::PixelImage image = Render("lose_screen.png");

  const ScreenRect button = RectOnScreen(LoseButton());
  const glm::vec3 face = Colour(image, button.At(0.1f, 0.5f));
  // The replay button's face is told by its blue, which must exceed red by a clear margin, where
  // the collect button is told by its green.
  EXPECT_GT(face.b, face.r + 0.15f) << "button face " << face.r << "," << face.g << "," << face.b;
  EXPECT_GT(CountNear(image, button, glm::vec3(1.0f), 0.1f), 100) << "no caption on the button";
  // The card carries the message in dark ink.
  const ScreenRect card = RectOnScreen(*LoseChild(1).GetComponent<engine::RectTransform>());
  EXPECT_GT(CountNear(image, card, glm::vec3(game::palette::kInk), 0.15f), 300) << "no title drawn on the card";
}

}  // namespace
