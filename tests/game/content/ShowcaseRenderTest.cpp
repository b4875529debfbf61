// Draws the showcase scene through the real runtime, scene renderer and GL
// backend on SDL's offscreen driver, then checks the picture where the camera
// and the UI say things are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/app/HeadlessHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Etc1Image.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SceneRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/BeveledCube.h"
#include "game/board/CubeGeometry.h"
#include "game/content/Palette.h"
#include "game/content/ShowcaseScene.h"
#include "tests/engine/render/OffscreenGl.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kFrames = 60;  // one second: the confetti is in the air, the camera settled
constexpr int kAtlasCells = 8;
constexpr int kPatch = 2;  // probes look at a (2k+1)^2 patch, so one confetti piece cannot decide
constexpr float kWhite = 0.9f;

struct Box {
  glm::vec2 lo;
  glm::vec2 hi;
  bool Contains(glm::vec2 p) const { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; }
};

glm::vec3 Colour(const engine::PixelImage& image, glm::ivec2 screen) {
  // Screen pixels count from the bottom; image rows from the top.
  const glm::u8vec4 c = image.At(screen.x, image.Height() - 1 - screen.y);
  return glm::vec3(c) / 255.0f;
}

glm::vec3 Chroma(glm::vec3 c) { return c / std::max(1e-3f, c.r + c.g + c.b); }
bool IsWhite(glm::vec3 c) { return c.r > kWhite && c.g > kWhite && c.b > kWhite; }

// A UI rectangle, or a piece of it given in its local units, in screen pixels.
Box OnScreen(const engine::Transform& t, glm::vec2 lo, glm::vec2 hi) {
  const glm::mat4 m = t.LocalToWorld();
  const glm::vec2 a(m * glm::vec4(lo, 0, 1)), b(m * glm::vec4(hi, 0, 1));
  return {glm::min(a, b), glm::max(a, b)};
}
Box OnScreen(const engine::RectTransform& r) { return OnScreen(r.GetTransform(), r.RectMin(), r.RectMax()); }

// Where a label's glyphs and inline sprites are drawn (the layout is centred on the rect).
struct LabelBoxes {
  std::vector<Box> glyphs;
  std::vector<Box> sprites;
};
LabelBoxes BoxesOf(engine::SceneRenderer& renderer, const engine::Text& text) {
  const engine::RectTransform& rect = *text.Rect();
  const glm::vec2 centre = (rect.RectMin() + rect.RectMax()) * 0.5f;
  const engine::TextLayout& layout = renderer.LayoutOf(text);
  LabelBoxes boxes;
  for (const engine::GlyphQuad& g : layout.Glyphs())
    boxes.glyphs.push_back(OnScreen(text.GetTransform(), g.min + centre, g.max + centre));
  for (const engine::SpriteQuad& s : layout.Sprites())
    boxes.sprites.push_back(OnScreen(text.GetTransform(), s.min + centre, s.max + centre));
  return boxes;
}

struct TextPixels {
  int inGlyphs = 0;
  int whiteInGlyphs = 0;
  int clear = 0;       // outside every glyph box, away from the shadow
  int clearAsSky = 0;  // ... of those, showing the sky colour
};

// Sorts the pixels of a label's rect into glyph and background pixels.
TextPixels ReadText(const engine::PixelImage& image, const Box& rect, const LabelBoxes& label, glm::vec3 background) {
  constexpr float kShadowMargin = 8.0f;  // the drop shadow and the SDF's soft edge
  TextPixels t;
  for (int y = int(rect.lo.y); y < int(rect.hi.y); ++y)
    for (int x = int(rect.lo.x); x < int(rect.hi.x); ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      const glm::vec3 c = Colour(image, {x, y});
      bool in = false, near = false;
      for (const Box& g : label.glyphs) {
        in = in || g.Contains(p);
        near = near || Box{g.lo - kShadowMargin, g.hi + kShadowMargin}.Contains(p);
      }
      for (const Box& s : label.sprites) near = near || Box{s.lo - kShadowMargin, s.hi + kShadowMargin}.Contains(p);
      if (in) {
        ++t.inGlyphs;
        t.whiteInGlyphs += IsWhite(c);
      } else if (!near) {
        ++t.clear;
        t.clearAsSky += glm::length(c - background) < 0.06f;
      }
    }
  return t;
}

class ShowcaseRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl_.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { gl_.Close(); }
  void SetUp() override {
    REQUIRE_OFFSCREEN_GL(gl_);
    engine::Log::SetQuiet(true);
    engine::HeadlessHarness::Options o;
    o.width = gl_.window->DrawableSize().x;
    o.height = gl_.window->DrawableSize().y;
    harness_ = std::make_unique<engine::HeadlessHarness>(o);
    engine::Runtime& runtime = harness_->GetRuntime();
    game::ShowcaseScene::Register(runtime.Scenes());
    runtime.Scenes().LoadScene(game::ShowcaseScene::kIndex);
    runtime.Scenes().ApplyPendingLoad(runtime.GetWorld());
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    renderer_ = std::make_unique<engine::SceneRenderer>(*gl_.backend, runtime.Res(), game::CubeGeometry::Mesh());
  }
  void TearDown() override {
    renderer_.reset();
    harness_.reset();
    engine::Log::SetQuiet(false);
  }

  // Steps and draws every frame, as the app does, and reads back the last one.
  engine::PixelImage RenderFrames(int frames) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    engine::Runtime& runtime = harness_->GetRuntime();
    engine::RenderFrame frame;
    for (int i = 0; i < frames; ++i) {
      gl_.window->PollInput();
      harness_->Step();
      renderer_->Build(runtime.GetWorld(), runtime.Ui(), runtime.ScreenSize(), frame);
      gl_.backend->Render(frame);
      if (i + 1 < frames) gl_.window->Present();
    }
    return gl_.backend->ReadPixels();
  }

  template <class T>
  T& Named(const std::string& name) {
    T* found = nullptr;
    harness_->GetRuntime().GetWorld().ForEachBehaviour<T>([&](T& t) {
      if (!found && t.Owner().Name() == name) found = &t;
    });
    if (!found) throw std::runtime_error("no " + name + " in the showcase");
    return *found;
  }

  static inline render_test::OffscreenGl gl_;
  std::unique_ptr<engine::HeadlessHarness> harness_;
  std::unique_ptr<engine::SceneRenderer> renderer_;
};

// The mean colour of each atlas cell of one skin row, one per cube colour.
std::vector<glm::vec3> CellColours(const engine::PixelImage& atlas, int row) {
  const int cell = atlas.Width() / kAtlasCells;
  const int top = atlas.Height() - (row + 1) * cell;  // row 0 is the image's bottom row of cells
  std::vector<glm::vec3> means;
  for (int column = 0; column < kAtlasCells; ++column) {
    glm::vec3 sum(0);
    for (int y = top + cell / 8; y < top + cell - cell / 8; ++y)
      for (int x = column * cell + cell / 8; x < (column + 1) * cell - cell / 8; ++x)
        sum += glm::vec3(atlas.At(x, y)) / 255.0f;
    means.push_back(sum / float((cell - cell / 4) * (cell - cell / 4)));
  }
  return means;
}

int NearestColumn(glm::vec3 pixel, const std::vector<glm::vec3>& cells) {
  int best = -1;
  float bestDistance = 1e9f;
  for (int i = 0; i < int(cells.size()); ++i) {
    const float d = glm::length(Chroma(pixel) - Chroma(cells[size_t(i)]));
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

TEST_F(ShowcaseRender, DrawsCubesInTheirColoursLabelsAndButton) {
  const engine::PixelImage image = RenderFrames(kFrames);
  ASSERT_EQ(image.Width(), kWidth);
  ASSERT_EQ(image.Height(), kHeight);
  const std::string png = render_test::OutputPath("showcase.png");
  ASSERT_TRUE(image.SavePng(png)) << png;

  engine::Runtime& runtime = harness_->GetRuntime();
  // The atlas as the game samples it, rows turned back to the image's.
  const std::optional<engine::Etc1Image> shipped =
      engine::Etc1Image::Load(runtime.Res().PathOf("Textures/CubeAtlas.etc1"));
  ASSERT_TRUE(shipped);
  std::optional<engine::PixelImage> atlas(std::in_place, shipped->Width(), shipped->Height(), 4);
  atlas->Pixels() = shipped->DecodeLevel(0);
  atlas->FlipRows();
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);

  // The front row hides nothing behind it from the camera: each of its cubes
  // must show its own atlas colour on its front face and at its top's corner
  // (the number sits in the middle of the top).
  std::vector<engine::MeshRenderer*> cubes;
  runtime.GetWorld().ForEachBehaviour<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
    if (r.shape == engine::MeshShape::RoundedBox && r.GetComponent<game::BeveledCube>()) cubes.push_back(&r);
  });
  ASSERT_EQ(cubes.size(), size_t(game::ShowcaseScene::kColumns * game::ShowcaseScene::kRows * 2 / 3));
  float frontZ = 1e9f;
  for (auto* c : cubes) frontZ = std::min(frontZ, c->GetTransform().Position().z);
  int probed = 0;
  for (engine::MeshRenderer* cube : cubes) {
    if (cube->GetTransform().Position().z > frontZ + 0.01f) continue;
    const glm::vec2 offset = cube->material().mainTextureOffset;
    const int column = int(offset.x / game::BeveledCube::kAtlasCell + 0.5f);
    const int row = int(offset.y / game::BeveledCube::kAtlasCell + 0.5f);
    const std::vector<glm::vec3> cells = CellColours(*atlas, row);
    const float top = 0.2f + 0.008f * cube->GetBlendShapeWeight(0);
    const glm::mat4 model = cube->GetTransform().LocalToWorld();
    const struct {
      const char* where;
      glm::vec3 local;
    } spots[] = {{"front face", {0, top * 0.5f, -0.5f}}, {"top corner", {-0.32f, top, -0.32f}}};
    for (const auto& spot : spots) {
      const glm::vec3 screen = camera->WorldToScreenPoint(glm::vec3(model * glm::vec4(spot.local, 1)));
      int matching = 0, total = 0;
      for (int dy = -kPatch; dy <= kPatch; ++dy)
        for (int dx = -kPatch; dx <= kPatch; ++dx, ++total)
          matching += NearestColumn(Colour(image, glm::ivec2(screen) + glm::ivec2(dx, dy)), cells) == column;
      EXPECT_GT(matching, total * 2 / 3) << cube->Owner().Name() << " of colour " << column << ", " << spot.where
                                         << " at " << screen.x << "," << screen.y << " (" << png << ")";
    }
    ++probed;
  }
  EXPECT_GE(probed, 3);

  // Labels: white glyphs on the sky, with sky between and around them.
  const glm::vec3 sky(game::palette::kSky);
  for (const char* name : {"Title", "Rich"}) {
    const engine::Text& text = Named<engine::Text>(name);
    const TextPixels t = ReadText(image, OnScreen(*text.Rect()), BoxesOf(*renderer_, text), sky);
    ASSERT_GT(t.inGlyphs, 0) << name;
    EXPECT_GT(t.whiteInGlyphs, t.inGlyphs / 6) << name << ": too few text pixels";
    EXPECT_LT(t.whiteInGlyphs, t.inGlyphs * 3 / 4) << name << ": glyphs drawn as solid boxes";
    EXPECT_GT(t.clearAsSky, t.clear * 9 / 10) << name << ": the background is not the sky";
  }

  // The inline coin sits in the rich label, gold.
  const LabelBoxes rich = BoxesOf(*renderer_, Named<engine::Text>("Rich"));
  ASSERT_EQ(rich.sprites.size(), 1u);
  const Box coin = rich.sprites[0];
  const glm::vec3 gold = Colour(image, glm::ivec2((coin.lo + coin.hi) * 0.5f));
  EXPECT_GT(gold.r, 0.8f);
  EXPECT_GT(gold.g, gold.b + 0.3f) << "the coin: " << gold.r << "," << gold.g << "," << gold.b;

  // The button: green face beside its caption, white letters on it.
  const engine::Image& button = Named<engine::Image>("Play");
  const Box face = OnScreen(*button.Rect());
  const glm::vec3 green = Colour(image, glm::ivec2(glm::mix(face.lo, face.hi, glm::vec2(0.12f, 0.5f))));
  EXPECT_GT(green.g, green.r + 0.2f) << green.r << "," << green.g << "," << green.b;
  EXPECT_GT(green.g, green.b + 0.2f);
  const engine::Text& caption = *button.Owner().GetComponentInChildren<engine::Text>();
  const TextPixels playText = ReadText(image, OnScreen(*caption.Rect()), BoxesOf(*renderer_, caption), green);
  EXPECT_GT(playText.whiteInGlyphs, playText.inGlyphs / 6) << "the caption";
}

}  // namespace
