#include "engine/render/GlRenderBackend.h"

#include <gtest/gtest.h>

#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshFactory.h"
#include "engine/scene/SceneRenderer.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using render_test::kHeight;
using render_test::kWidth;

// One offscreen window and GL renderer for the whole suite: contexts are slow
// to make on a software rasteriser.
class GlRenderBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl_.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { gl_.Close(); }
  void SetUp() override { REQUIRE_OFFSCREEN_GL(gl_); }

  static inline render_test::OffscreenGl gl_;
};

glm::vec3 Colour(const engine::PixelImage& image, glm::vec2 screen) {
  // Screen pixels count from the bottom; image rows from the top.
  const glm::u8vec4 c = image.At(int(screen.x), image.Height() - 1 - int(screen.y));
  return glm::vec3(c) / 255.0f;
}

float Luma(glm::vec3 c) { return glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f)); }

TEST_F(GlRenderBackendTest, DrawsBoardCubesLineAndUi) {
  render_test::Scene scene(*gl_.backend);
  scene.frame.light.direction = {0.5f, -1.0f, 0.35f};
  scene.AddBoard(5, 6);
  // Cubes of heights 1, 4, 8 and 0 (weights 12 per step) in distinct cells.
  scene.AddCube({-1, 0, -1}, 0, 0, 12.0f);  // red
  scene.AddCube({1, 0, -1}, 1, 0, 48.0f);   // blue, tall
  scene.AddCube({0, 0, 1}, 2, 0, 96.0f);    // green, tallest
  scene.AddCube({-2, 0, 2}, 3, 0, 0.0f);    // yellow, flat
  engine::LineSegment line;
  line.p0 = {-2.0f, 0.6f, -2.2f};
  line.p1 = {2.0f, 0.6f, -2.2f};
  line.startWidth = line.endWidth = 0.15f;
  line.startColour = line.endColour = {1.0f, 0.1f, 0.9f, 1.0f};
  scene.frame.lines.push_back(line);
  // Confetti above the board, and a see-through ghost cube.
  const glm::vec4 confetti[] = {{1, 0.2f, 0.3f, 1}, {0.2f, 0.9f, 1, 1}, {1, 0.9f, 0.2f, 1}};
  for (int i = 0; i < 12; ++i) {
    engine::Particle p;
    p.position = {-1.8f + i * 0.3f, 2.2f + 0.2f * (i % 3), 0.5f};
    p.size = 0.18f;
    p.rotation = 0.4f * i;
    p.colour = confetti[i % 3];
    scene.frame.particles.push_back(p);
  }
  engine::MeshInstance& ghost = scene.AddCube({2, 0, 2}, 4, 0, 24.0f);
  ghost.colour = {1, 1, 1, 0.45f};
  ghost.flags = engine::kMeshTransparent;
  scene.AddScreenRect({20, 860}, {520, 940}, {0.1f, 0.12f, 0.2f, 0.85f});
  scene.AddScreenRect({30, 870}, {150, 930}, {1.0f, 0.75f, 0.1f, 1.0f});
  scene.AddSdfQuad({440, 900}, 100, {1.0f, 1.0f, 1.0f, 1.0f}, 6.0f);
  scene.AddSdfQuad({270, 120}, 30, {0.3f, 1.0f, 0.4f, 1.0f}, 0.0f);

  gl_.backend->Render(scene.frame);
  const engine::PixelImage image = gl_.backend->ReadPixels();
  ASSERT_EQ(image.Width(), kWidth);
  ASSERT_EQ(image.Height(), kHeight);
  ASSERT_TRUE(image.SavePng(render_test::OutputPath("render_scene.png")));

  // Cube tops show their cell's colour, lit.
  struct Probe {
    const char* what;
    glm::vec3 world;
    glm::vec3 colour;
  };
  const Probe cubeTops[] = {
      {"red cube top", {-1, 0.92f * (0.2f + 12 * 0.008f), -1}, render_test::CellColour(0, 0)},
      {"blue cube top", {1, 0.92f * (0.2f + 48 * 0.008f), -1}, render_test::CellColour(1, 0)},
      {"green cube top", {0, 0.92f * (0.2f + 96 * 0.008f), 1}, render_test::CellColour(2, 0)},
      {"yellow cube top", {-2, 0.92f * 0.2f, 2}, render_test::CellColour(3, 0)},
  };
  for (const Probe& p : cubeTops) {
    const glm::vec3 got = Colour(image, glm::vec2(scene.Project(p.world)));
    const glm::vec3 want = glm::normalize(p.colour);
    EXPECT_GT(glm::dot(glm::normalize(got), want), 0.97f)
        << p.what << ": got " << got.r << "," << got.g << "," << got.b;
    EXPECT_GT(Luma(got), 0.2f) << p.what << " is too dark";
  }

  // A cube's front wall is darker than its top: the light comes from above.
  const glm::vec3 top = Colour(image, glm::vec2(scene.Project({0, 0.92f, 1})));
  const glm::vec3 wall = Colour(image, glm::vec2(scene.Project({0, 0.5f, 1 - 0.46f})));
  EXPECT_LT(Luma(wall), Luma(top));

  // The tall green cube throws a shadow on the tile to its right (the light
  // travels towards +x); the same kind of tile far from every cube stays lit.
  const glm::vec3 shadowed = Colour(image, glm::vec2(scene.Project({0.7f, 0.0f, 1.3f})));
  const glm::vec3 lit = Colour(image, glm::vec2(scene.Project({2.0f, 0.0f, 0.5f})));
  EXPECT_LT(Luma(shadowed), Luma(lit) * 0.85f);

  const glm::vec3 lineMid = Colour(image, glm::vec2(scene.Project({0.0f, 0.6f, -2.2f})));
  EXPECT_GT(lineMid.r, 0.8f);
  EXPECT_LT(lineMid.g, 0.3f);
  EXPECT_GT(lineMid.b, 0.7f);

  const glm::vec3 particle = Colour(image, glm::vec2(scene.Project({-1.8f + 4 * 0.3f, 2.4f, 0.5f})));
  EXPECT_GT(particle.g, 0.7f);
  EXPECT_GT(particle.b, 0.7f);
  EXPECT_LT(particle.r, 0.45f) << "the cyan confetti piece";

  // The ghost blends its purple with the tile beneath: purple but paler than an opaque cube's top.
  const glm::vec3 ghostTop = Colour(image, glm::vec2(scene.Project({2, 0.92f * 0.4f, 2})));
  EXPECT_GT(ghostTop.r, ghostTop.g + 0.1f);
  EXPECT_GT(ghostTop.g, 0.35f);

  // UI over the 3D: the sprite rect, the SDF disc's fill, its outline, and
  // the panel around it.
  const glm::vec3 rect = Colour(image, {90, 900});
  EXPECT_NEAR(rect.r, 1.0f, 0.02f);
  EXPECT_NEAR(rect.g, 0.75f, 0.02f);
  const glm::vec3 discFill = Colour(image, {440, 900});
  EXPECT_GT(Luma(discFill), 0.95f);
  // The disc's edge is at 20/64 of the quad; the outline is 6 texels beyond it.
  const float edge = 100.0f * render_test::kSdfRadius / render_test::kSdfSize;
  const glm::vec3 outline = Colour(image, {440 + edge + 0.5f * 6.0f * 100.0f / 64.0f, 900});
  EXPECT_LT(Luma(outline), 0.12f);
  const glm::vec3 panel = Colour(image, {440 + 49, 900});
  EXPECT_NEAR(panel.b, 0.85f * 0.2f + 0.15f * Colour(image, {5, 5}).b, 0.1f);

  // Top-left corner of the screen shows the clear colour.
  const glm::vec3 clear = Colour(image, {2, kHeight - 2});
  EXPECT_NEAR(clear.r, scene.frame.clearColour.r, 0.02f);
  EXPECT_NEAR(clear.b, scene.frame.clearColour.b, 0.02f);
}

// Close to a tall cube and a flat one, each with an SDF label lying on its
// top, as the game draws the cube numbers.
TEST_F(GlRenderBackendTest, LabelsOnCubeTopsStayOnTop) {
  render_test::Scene scene(*gl_.backend);
  scene.frame.light.direction = {0.5f, -1.0f, 0.35f};
  const glm::vec3 eye(0.6f, 3.2f, -2.6f);
  const glm::vec3 target(0.0f, 0.3f, 0.3f);
  scene.frame.camera.view = engine::ViewFromPose(eye, glm::quatLookAtLH(glm::normalize(target - eye), {0, 1, 0}));
  scene.AddBoard(3, 3);
  const float tallWeight = 60.0f;
  scene.AddCube({-0.5f, 0, 0}, 4, 0, tallWeight);
  scene.AddCube({0.55f, 0, -0.5f}, 5, 2, 0.0f);
  const float tallTop = 0.92f * (0.2f + tallWeight * 0.008f);
  const float flatTop = 0.92f * 0.2f;
  auto label = [&](glm::vec3 centre, float size) {
    engine::Quad q;
    const float h = size * 0.5f;
    q.corners = {centre + glm::vec3(-h, 0, -h), centre + glm::vec3(h, 0, -h), centre + glm::vec3(h, 0, h),
                 centre + glm::vec3(-h, 0, h)};
    q.texture = scene.sdf;
    q.kind = engine::QuadKind::SdfText;
    q.colour = {1, 1, 1, 1};
    q.sdf.pixelDistScale = render_test::kSdfScale;
    q.sdf.outlineWidth = 3.0f;
    q.sdf.outlineColour = {0.1f, 0.05f, 0.2f, 1};
    scene.frame.worldQuads.push_back(q);
  };
  label({-0.5f, tallTop, 0}, 0.5f);
  label({0.55f, flatTop, -0.5f}, 0.5f);
  gl_.backend->Render(scene.frame);
  const engine::PixelImage image = gl_.backend->ReadPixels();
  ASSERT_TRUE(image.SavePng(render_test::OutputPath("render_closeup.png")));

  for (glm::vec3 centre : {glm::vec3(-0.5f, tallTop, 0), glm::vec3(0.55f, flatTop, -0.5f)}) {
    EXPECT_GT(Luma(Colour(image, glm::vec2(scene.Project(centre)))), 0.9f) << "label fill drawn over its top";
    // Just outside the disc's outline the cube's own colour shows again.
    const glm::vec3 beside = Colour(image, glm::vec2(scene.Project(centre + glm::vec3(0.22f, 0, 0))));
    EXPECT_LT(Luma(beside), 0.9f);
  }
}

TEST_F(GlRenderBackendTest, MissingTextureDrawsChecker) {
  engine::Log::SetQuiet(true);
  engine::Log::ClearHistory();
  render_test::Scene scene(*gl_.backend);
  const engine::TextureHandle missing = gl_.backend->LoadTexture("/nonexistent/board.png");
  engine::Quad q;
  q.corners = {glm::vec3(0, 0, 0), glm::vec3(kWidth, 0, 0), glm::vec3(kWidth, kHeight, 0), glm::vec3(0, kHeight, 0)};
  q.texture = missing;
  scene.frame.screenQuads.push_back(q);
  gl_.backend->Render(scene.frame);
  const engine::PixelImage image = gl_.backend->ReadPixels();
  // Each of the 8 x 8 checker cells spans 1/8 of the screen's width and height.
  const glm::vec3 first = Colour(image, {kWidth / 16.0f, kHeight / 16.0f});
  const glm::vec3 next = Colour(image, {3 * kWidth / 16.0f, kHeight / 16.0f});
  EXPECT_GT(first.r + next.r, 0.9f);
  EXPECT_NEAR(std::abs(first.r - next.r), 1.0f, 0.05f) << "neighbouring cells alternate magenta and black";
  EXPECT_LT(first.g + next.g, 0.05f);
  EXPECT_TRUE(engine::Log::Contains("/nonexistent/board.png"));
  engine::Log::SetQuiet(false);
}

TEST_F(GlRenderBackendTest, StatsMatchHeadlessBatching) {
  render_test::Scene scene(*gl_.backend);
  scene.AddBoard(4, 4);
  scene.AddCube({0, 0, 0}, 0, 0, 24.0f);
  scene.AddSdfQuad({100, 100}, 40, glm::vec4(1), 0);
  gl_.backend->Render(scene.frame);
  const engine::FrameStats stats = gl_.backend->Stats();
  // Shadow pass (tiles, cubes), main pass (tiles, cubes), one UI batch.
  EXPECT_EQ(stats.drawCalls, 5);
  EXPECT_EQ(stats.instances, 17);
}

// The kept scene is what a frame with only overlay changes shows: its cubes
// stay where they were drawn, the overlay is drawn anew over them.
TEST_F(GlRenderBackendTest, OverlayOnlyFramesReuseTheKeptScene) {
  render_test::Scene scene(*gl_.backend);
  scene.AddBoard(4, 4);
  engine::MeshInstance& cube = scene.AddCube({0, 0, 0}, 0, 0, 24.0f);
  const glm::vec2 cubeAt = glm::vec2(scene.Project({0, 0.3f, 0}));
  gl_.backend->Render(scene.frame);
  const glm::vec3 drawn = Colour(gl_.backend->ReadPixels(), cubeAt);

  cube.model[3].x += 10.0f;  // off the board; a redrawn scene would show the tile under it
  scene.AddScreenRect({10, 10}, {60, 60}, {1, 1, 0, 1});
  gl_.backend->Render(scene.frame, {.scene = false, .overlay = true});
  const engine::PixelImage kept = gl_.backend->ReadPixels();
  EXPECT_LT(glm::length(Colour(kept, cubeAt) - drawn), 0.02f) << "the kept scene, not the moved cube";
  EXPECT_GT(Colour(kept, {30, 30}).g, 0.9f) << "the new overlay";

  gl_.backend->Render(scene.frame, {.scene = true, .overlay = false});
  EXPECT_GT(glm::length(Colour(gl_.backend->ReadPixels(), cubeAt) - drawn), 0.1f) << "a changed scene is redrawn";
}

// The scene's edges are antialiased from the first frame: a tile's edge
// against the sky shows blended pixels, which one sample per pixel never gives.
TEST_F(GlRenderBackendTest, SceneEdgesAreAntialiased) {
  render_test::Scene scene(*gl_.backend);
  engine::MeshInstance tile;
  tile.mesh = scene.tile;
  tile.model = glm::rotate(glm::mat4(1.0f), 0.3f, glm::vec3(0, 1, 0));  // edges slanted on screen
  tile.colour = {1, 1, 1, 1};
  tile.flags = engine::kMeshUnlit;
  scene.frame.meshes.push_back(tile);
  scene.frame.clearColour = {0, 0, 0, 1};
  gl_.backend->Render(scene.frame);
  const engine::PixelImage image = gl_.backend->ReadPixels();
  int blended = 0;
  for (int y = 0; y < kHeight; y += 4) {
    for (int x = 0; x < kWidth; ++x) {
      const glm::u8vec4 c = image.At(x, y);
      if (c.r > 40 && c.r < 215) ++blended;
    }
  }
  EXPECT_GT(blended, 20);
}

// A frame that redraws only where its overlay moved (a hand and the cube it
// carries), over a back buffer holding the frame before, shows exactly what a
// full redraw shows; a back buffer two frames old gets the previous frame's
// change redrawn as well.
TEST_F(GlRenderBackendTest, PartialOverlayRedrawsMatchFullRedraws) {
  struct Case {
    const char* what;
    int age;
  };
  for (const Case c : {Case{"the last frame", 1}, Case{"the frame before it", 2}}) {
    render_test::Scene scene(*gl_.backend);
    scene.AddBoard(4, 4);
    scene.AddCube({0, 0, 0}, 0, 0, 24.0f);
    scene.AddScreenRect({0, 0}, {kWidth, 120}, {0.1f, 0.2f, 0.6f, 0.7f});  // a band the hand passes over
    scene.AddScreenRect({40, 40}, {90, 90}, {1, 0.9f, 0.1f, 0.8f});
    engine::Quad& hand = scene.frame.screenQuads.back();
    // A faint cube carried over the board, drawn over the kept scene.
    engine::MeshInstance carried = scene.frame.meshes.back();
    carried.colour = {0.3f, 0.6f, 1.0f, 0.5f};
    carried.flags = engine::kMeshTransparent;
    carried.model[3] += glm::vec4(-1.0f, 1.0f, -1.0f, 0.0f);
    scene.frame.overlayMeshes = {engine::SceneRenderer::OnScreen(carried, scene.frame)};
    engine::FrameComparer comparer;
    auto draw = [&](int age) {
      gl_.backend->SetTargetAge(age);
      gl_.backend->Render(scene.frame, comparer.Update(scene.frame));
    };
    draw(0);
    draw(1);
    for (int step = 1; step <= 3; ++step) {
      for (glm::vec3& corner : hand.corners) corner += glm::vec3(60, 200, 0);
      carried.model[3].x += 0.7f;
      scene.frame.overlayMeshes = {engine::SceneRenderer::OnScreen(carried, scene.frame)};
      // The back buffer this frame lands on is c.age frames old: the pbuffer
      // keeps the last one, so only age 1 is drawn on the real thing; age 2
      // must redraw a superset, which shows the same picture.
      draw(step == 1 ? 1 : c.age);
    }
    const engine::PixelImage partial = gl_.backend->ReadPixels();
    gl_.backend->SetTargetAge(0);
    gl_.backend->Render(scene.frame);
    const engine::PixelImage full = gl_.backend->ReadPixels();
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) differing += partial.At(x, y) != full.At(x, y);
    EXPECT_EQ(differing, 0) << c.what;
    // The carried cube shows where it is now.
    const glm::vec2 at = glm::vec2(scene.Project(glm::vec3(carried.model[3])));
    scene.frame.overlayMeshes.clear();
    gl_.backend->Render(scene.frame);
    EXPECT_GT(glm::length(Colour(full, at) - Colour(gl_.backend->ReadPixels(), at)), 0.1f) << c.what;
  }
  gl_.backend->SetTargetAge(0);
}

}  // namespace
