#include "engine/scene/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kLabel = "Level 12";
// "Level 12" has eight characters, so five letters and two digits leave seven quads.
constexpr size_t kInkedGlyphs = 7;  // the space draws nothing

// One screen label drawn by a scene renderer built on the given font path.
class SceneRendererFont : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::World& world = harness_.GetRuntime().GetWorld();
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    // The test passes the same 540 by 960 to Build, so change the two together.
    canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {540, 960};
    engine::GameObject& label = world.CreateObject("Label", &canvas.GetTransform());
    // Kept so that the test can compare the glyph corners with the label's position and size.
    rect_ = &label.AddComponent<engine::RectTransform>();
    rect_->SetSizeDelta({400, 100});
    label.AddComponent<engine::Text>().SetText(kLabel);
    harness_.Step();
  }
  void TearDown() override { engine::Log::SetQuiet(false); }

  engine::HeadlessHarness harness_;
  engine::HeadlessRenderBackend backend_;
  engine::RectTransform* rect_ = nullptr;
};

TEST_F(SceneRendererFont, MissingFontLogsItsPathOnceAndLabelsStillDraw) {
  const struct {
    const char* path;
    bool builtIn;
    size_t lines;
  } cases[] = {
      {engine::Font::kDefaultPath, false, 0},
      {"/nonexistent/fonts/Missing-Bold.ttf", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    engine::Log::ClearHistory();
    engine::SceneRenderer renderer(backend_, harness_.GetRuntime().Res(), {}, c.path);
    EXPECT_EQ(renderer.GetFont().IsBuiltIn(), c.builtIn);
    EXPECT_TRUE(renderer.GetFont().AtlasPixels().empty()) << "uploaded, the atlas's CPU copy is only weight";
    const auto& lines = engine::Log::History();
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines) {
      EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
    }

    engine::RenderFrame frame;
    renderer.Build(harness_.GetRuntime().GetWorld(), harness_.GetRuntime().Ui(), {540, 960}, frame);
    std::vector<const engine::Quad*> glyphs;
    for (const engine::Quad& q : frame.screenQuads)
      if (q.kind == engine::QuadKind::SdfText) glyphs.push_back(&q);
    ASSERT_EQ(glyphs.size(), kInkedGlyphs);
    // Each glyph samples the font's atlas and lies inside the label's rect.
    const glm::vec3 centre = rect_->GetTransform().Position();
    const glm::vec2 half = rect_->Size() * 0.5f;
    for (const engine::Quad* q : glyphs) {
      EXPECT_EQ(backend_.TextureSize(q->texture),
                glm::ivec2(renderer.GetFont().AtlasWidth(), renderer.GetFont().AtlasHeight()));
      EXPECT_GT(q->corners[2].x - q->corners[0].x, 1.0f);
      EXPECT_GT(q->corners[2].y - q->corners[0].y, 1.0f);
      for (const glm::vec3& corner : q->corners) {
        EXPECT_LE(std::abs(corner.x - centre.x), half.x);
        EXPECT_LE(std::abs(corner.y - centre.y), half.y);
      }
    }
    EXPECT_EQ(engine::Log::History().size(), c.lines) << "drawing logs nothing more";
  }
}

// What the first frame of a scene draws is what start-up decodes early: the
// textures of active renderers and graphics, each once, and nothing else.
TEST(SceneRendererTextures, ListsOnlyWhatAFrameWouldDraw) {
  engine::HeadlessHarness harness;
  engine::Runtime& runtime = harness.GetRuntime();
  engine::World& world = runtime.GetWorld();
  auto texture = [&](const char* path) { return runtime.Res().LoadTexture(path); };
  auto cube = [&](const char* name, const char* path) -> engine::GameObject& {
    engine::GameObject& o = world.CreateObject(name);
    auto material = std::make_shared<engine::Material>();
    material->mainTexture = texture(path);
    o.AddComponent<engine::MeshRenderer>(engine::MeshShape::RoundedBox, material);
    return o;
  };
  cube("Cube", "Textures/Cubes");
  cube("Twin", "Textures/Cubes");
  cube("Hidden", "Textures/Theme7").SetActive(false);
  texture("Textures/NeverDrawn");
  engine::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& icon = world.CreateObject("Icon", &canvas.GetTransform());
  icon.AddComponent<engine::RectTransform>();
  engine::Sprite sprite{"icon", texture("Textures/Ui")};
  icon.AddComponent<engine::Image>().sprite = &sprite;
  harness.Step();

  const std::vector<std::string> files = engine::SceneRenderer::TextureFiles(world, runtime.Ui(), runtime.Res());
  EXPECT_EQ(files,
            (std::vector<std::string>{runtime.Res().PathOf("Textures/Cubes"), runtime.Res().PathOf("Textures/Ui")}));
  EXPECT_EQ(runtime.Res().TextureFiles().size(), 4u) << "everything asked for, drawn or not";
}

// Textures are made for the canvases' reference resolution: on a screen that
// scales every canvas to half or less, their top level is never sampled and
// stays off the device; a screen that grows back loads them whole again, and
// one that shrinks keeps what it has rather than load it again.
TEST(SceneRendererTextures, LeaveOutTheLevelsTheScreenCannotShow) {
  engine::HeadlessHarness harness;
  engine::Runtime& runtime = harness.GetRuntime();
  engine::World& world = runtime.GetWorld();
  engine::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {1080, 1920};
  engine::GameObject& icon = world.CreateObject("Icon", &canvas.GetTransform());
  icon.AddComponent<engine::RectTransform>().SetSizeDelta({100, 100});
  engine::Sprite sprite{"icon", runtime.Res().LoadTexture("Textures/UiAtlas.png")};
  icon.AddComponent<engine::Image>().sprite = &sprite;
  engine::HeadlessRenderBackend backend;
  engine::SceneRenderer renderer(backend, runtime.Res(), {});

  const struct {
    glm::ivec2 screen;
    int leftOut;
    int side;
    bool sameTexture;
  } steps[] = {
      {{540, 960}, 1, 512, false},
      {{1080, 1920}, 0, 1024, false},
      {{540, 960}, 0, 1024, true},
      {{1440, 2560}, 0, 1024, true},
  };
  uint32_t last = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.screen.x) + "x" + std::to_string(step.screen.y));
    runtime.SetScreenSize(step.screen.x, step.screen.y);
    harness.Step();
    engine::RenderFrame frame;
    renderer.Build(world, runtime.Ui(), step.screen, frame);
    ASSERT_EQ(frame.screenQuads.size(), 1u);
    const engine::TextureHandle texture = frame.screenQuads[0].texture;
    EXPECT_EQ(backend.LevelsLeftOut(texture), step.leftOut);
    EXPECT_EQ(backend.TextureSize(texture), glm::ivec2(step.side));
    EXPECT_EQ(texture.id == last, step.sameTexture);
    if (!step.sameTexture && last) {
      EXPECT_EQ(backend.TextureSize({last}), glm::ivec2(0)) << "the smaller one is gone";
    }
    last = texture.id;
  }
}

// A mesh of an overlay material is drawn over the scene, not in it: moving it
// changes only the overlay, within the part of the screen it can cover.
TEST(SceneRendererOverlayMesh, MovesWithoutChangingTheSceneAndDamagesWhereItIs) {
  engine::HeadlessHarness harness;
  engine::Runtime& runtime = harness.GetRuntime();
  engine::World& world = runtime.GetWorld();
  engine::GameObject& eye = world.CreateObject("Camera");
  eye.AddComponent<engine::Camera>();
  eye.GetTransform().SetPosition({0, 0, -10});
  world.CreateObject("Board").AddComponent<engine::MeshRenderer>(engine::MeshShape::Box,
                                                                 std::make_shared<engine::Material>());
  auto faint = std::make_shared<engine::Material>();
  faint->overlay = true;
  engine::GameObject& carried = world.CreateObject("Carried");
  carried.AddComponent<engine::MeshRenderer>(engine::MeshShape::RoundedBox, faint);
  carried.GetTransform().SetPosition({2, 1, 0});
  harness.Step();
  engine::HeadlessRenderBackend backend;
  engine::SceneRenderer renderer(backend, runtime.Res(), {});
  const glm::ivec2 target(540, 960);
  engine::RenderFrame frame;
  renderer.Build(world, runtime.Ui(), target, frame);
  ASSERT_EQ(frame.meshes.size(), 1u) << "the board alone is in the scene";
  ASSERT_EQ(frame.overlayMeshes.size(), 1u);
  EXPECT_EQ(frame.overlayMeshes[0].instance.flags & engine::kMeshCastsShadow, 0u);

  carried.GetTransform().SetPosition({2.5f, 1, 0});
  const engine::FrameChange change = renderer.Build(world, runtime.Ui(), target, frame);
  EXPECT_FALSE(change.scene);
  EXPECT_TRUE(change.overlay);
  engine::Camera& camera = *engine::Camera::Main();
  for (float x : {2.0f, 2.5f}) {
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p(x + ((corner & 1) ? 0.5f : -0.5f), 1 + ((corner & 2) ? 0.5f : -0.5f),
                        (corner & 4) ? 0.5f : -0.5f);
      const glm::vec2 s(camera.WorldToScreenPoint(p));
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(s, change.overlayMin)) &&
                  glm::all(glm::lessThanEqual(s, change.overlayMax)))
          << "corner " << corner << " at x " << x;
    }
  }
  EXPECT_LT((change.overlayMax.x - change.overlayMin.x) * (change.overlayMax.y - change.overlayMin.y),
            0.25f * target.x * target.y)
      << "not the whole screen";

  // Reaching behind the camera it could be anywhere.
  carried.GetTransform().SetPosition({0, 0, -10});
  renderer.Build(world, runtime.Ui(), target, frame);
  EXPECT_EQ(frame.overlayMeshes[0].screenMin, glm::vec2(0));
  EXPECT_EQ(frame.overlayMeshes[0].screenMax, glm::vec2(target));
}

// A quad that changes no pixel is left out, so it is neither drawn nor
// counted as damage when it moves.
TEST(SceneRendererShows, OnlyQuadsThatChangeAPixel) {
  const glm::ivec2 target(540, 960);
  auto quad = [](glm::vec2 lo, glm::vec2 hi, float alpha) {
    engine::Quad q;
    q.corners = {glm::vec3(lo, 0), glm::vec3(hi.x, lo.y, 0), glm::vec3(hi, 0), glm::vec3(lo.x, hi.y, 0)};
    q.colour.a = alpha;
    return q;
  };
  auto text = [&](float alpha, float outlineWidth, float outlineAlpha) {
    engine::Quad q = quad({10, 10}, {50, 50}, alpha);
    q.kind = engine::QuadKind::SdfText;
    q.sdf.outlineWidth = outlineWidth;
    q.sdf.outlineColour.a = outlineAlpha;
    return q;
  };
  const struct {
    const char* what;
    engine::Quad quad;
    bool shows;
  } cases[] = {
      {"inside", quad({10, 10}, {50, 50}, 1.0f), true},
      {"across the left edge", quad({-20, 10}, {5, 50}, 1.0f), true},
      {"across the top-right corner", quad({530, 950}, {600, 1000}, 1.0f), true},
      {"left of the target", quad({-50, 10}, {0, 50}, 1.0f), false},
      {"right of it", quad({540, 10}, {600, 50}, 1.0f), false},
      {"below it", quad({10, -80}, {50, -1}, 1.0f), false},
      {"above it", quad({10, 960}, {50, 1200}, 1.0f), false},
      {"faded out", quad({10, 10}, {50, 50}, 0.0f), false},
      {"barely there", quad({10, 10}, {50, 50}, 0.01f), true},
      {"faded text, outline showing", text(0.0f, 2.0f, 1.0f), true},
      {"faded text, outline faded too", text(0.0f, 2.0f, 0.0f), false},
      {"faded text, no outline", text(0.0f, 0.0f, 1.0f), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::SceneRenderer::Shows(c.quad, target), c.shows);
  }
}

TEST(SceneRendererShows, AFadedOutImageMovingChangesNothing) {
  engine::HeadlessHarness harness;
  engine::World& world = harness.GetRuntime().GetWorld();
  engine::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& icon = world.CreateObject("Icon", &canvas.GetTransform());
  auto& rect = icon.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({100, 100});
  auto& image = icon.AddComponent<engine::Image>();
  harness.Step();
  engine::HeadlessRenderBackend backend;
  engine::SceneRenderer renderer(backend, harness.GetRuntime().Res(), {});
  engine::RenderFrame frame;
  const glm::ivec2 target(540, 960);
  auto build = [&] { return renderer.Build(world, harness.GetRuntime().Ui(), target, frame); };
  build();
  ASSERT_EQ(frame.screenQuads.size(), 1u);

  image.SetAlpha(0.0f);
  const engine::FrameChange fading = build();
  EXPECT_TRUE(fading.overlay) << "the image fading out is a change";
  EXPECT_TRUE(frame.screenQuads.empty());
  rect.SetAnchoredPosition({40, 40});
  EXPECT_FALSE(build().Any()) << "moving what cannot be seen";
  image.SetAlpha(1.0f);
  EXPECT_TRUE(build().overlay);
  EXPECT_EQ(frame.screenQuads.size(), 1u);
}

}  // namespace
