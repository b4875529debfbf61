// The game screen is the scene to every edge: on each phone, tablet and window
// shape and on the smallest, widest, tallest and largest boards a level may
// have, no pixel of the picture is the camera's clear colour.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneRenderer.h"
#include "game/board/CubeGeometry.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/game/Scenario.h"

namespace {

struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {1125, 2436}, {1440, 3200}, {720, 1600}, {1536, 2048}, {960, 540}};

struct Board {
  const char* name;
  const char* text;
};
// 7 x 9 is the most a level may have upright; the wide and the tall ones push
// the framing to its sides and to its depth.
const Board kBoards[] = {
    {"3x3", "moves 1\nvalues 2\ngrid\n. . .\n. . .\nR1 . .\n"},
    {"7x4", "moves 2\nvalues 2 2\ngrid\n. . . . . . .\n. . . . . . .\n. . . R1 . . .\n. . . . . . .\n"},
    {"3x9", "moves 2\nvalues 2 2\ngrid\n. . .\n. . .\n. . .\n. . .\n. R1 .\n. . .\n. . .\n. . .\n. . .\n"},
    {"7x9",
     "moves 3\nvalues 2 2 2\ngrid\n"
     ". . . . . . .\n. P3 . . . . .\n. . . . . . .\n. . . . . O2 .\n. . . R1 . . .\n"
     ". . . . . . .\n. V2 . . . . .\n. . . . . . .\n. . . . . . .\n"},
};

// A colour nothing in the game paints, so any pixel of it is the bare clear.
constexpr glm::vec4 kNowhere{1.0f, 0.0f, 1.0f, 1.0f};

struct Bare {
  int pixels = 0;
  int top = 0, bottom = 0, left = 0, right = 0;  // of each edge's pixels
  int rows = 0;                                  // rows holding any
};

Bare BareOf(const engine::PixelImage& image) {
  Bare b;
  const glm::u8vec4 clear = glm::u8vec4(kNowhere * 255.0f);
  auto bare = [&](int x, int y) {
    const glm::u8vec4 c = image.At(x, y);
    return std::abs(c.r - clear.r) <= 2 && std::abs(c.g - clear.g) <= 2 && std::abs(c.b - clear.b) <= 2;
  };
  const int w = image.Width(), h = image.Height();
  for (int y = 0; y < h; ++y) {
    int inRow = 0;
    for (int x = 0; x < w; ++x) inRow += bare(x, y);
    b.pixels += inRow;
    b.rows += inRow > 0;
  }
  for (int x = 0; x < w; ++x) {
    b.top += bare(x, 0);
    b.bottom += bare(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    b.left += bare(0, y);
    b.right += bare(w - 1, y);
  }
  return b;
}

class BackdropRenderTest : public Scenario {
 protected:
  // Big enough for every shape; each frame draws into its corner.
  static void SetUpTestSuite() { gl_.Open(1536, 3200); }
  static void TearDownTestSuite() { gl_.Close(); }
  void SetUp() override { REQUIRE_OFFSCREEN_GL(gl_); }

  engine::PixelImage Shoot(Shape s, const std::string& name) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    engine::SceneRenderer renderer(*gl_.backend, harness->GetRuntime().Res(), game::CubeGeometry::Mesh());
    engine::RenderFrame frame;
    renderer.Build(harness->GetRuntime().GetWorld(), harness->GetRuntime().Ui(), {s.width, s.height}, frame);
    gl_.backend->Render(frame);
    engine::PixelImage image = gl_.backend->ReadPixels();
    image.SavePng(render_test::OutputPath(name));
    return image;
  }

  static inline render_test::OffscreenGl gl_;
};

TEST_F(BackdropRenderTest, NoClearColourShowsOnAnyShapeOrBoard) {
  for (const Board& board : kBoards)
    for (Shape s : kShapes) {
      const std::string name = std::string(board.name) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
      SCOPED_TRACE(name);
      Options o;
      o.width = s.width;
      o.height = s.height;
      BootLevels({board.text}, o);
      harness->StepSeconds(0.6f);
      engine::Camera::Main()->clearColor = kNowhere;
      const engine::PixelImage image = Shoot(s, "backdrop_" + name + ".png");
      ASSERT_EQ(image.Width(), s.width);
      const Bare bare = BareOf(image);
      EXPECT_EQ(bare.pixels, 0) << bare.rows << " rows show the clear colour; on the edges: top " << bare.top
                                << ", bottom " << bare.bottom << ", left " << bare.left << ", right " << bare.right;
    }
}

}  // namespace
