#include "engine/render/HeadlessRenderBackend.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

class HeadlessRenderBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend member is constructed before SetUp runs, so clearing here also drops anything
    // logged while it was built. The exact history sizes tested below rely on this.
    engine::Log::SetQuiet(true);
    engine::Log::ClearHistory();
  }
  void TearDown() override { engine::Log::SetQuiet(false); }

  // A board and `cubes` cubes in a few cells, each with a number label on top.
  engine::FrameStats DrawCubes(int cubes) {
    render_test::Scene scene(backend);
    scene.AddBoard(6, 8);
    for (int i = 0; i < cubes; ++i) {
      // Positions repeat every 48 cubes, so cube 48 lands on cube 0. Atlas column and weight vary
      // too, which must not split the batch.
      scene.AddCube({i % 6 - 2.5f, 0, (i / 6) % 8 - 3.5f}, i % 5, 0, float(i % 4) * 12);
      engine::Quad label;
      label.texture = scene.sdf;
      label.kind = engine::QuadKind::SdfText;
      scene.frame.worldQuads.push_back(label);
    }
    scene.AddSdfQuad({100, 100}, 40, glm::vec4(1), 2);
    // Stats returns by value from this helper, so the first result survives the second render.
    backend.Render(scene.frame);
    return backend.Stats();
  }

  engine::HeadlessRenderBackend backend;
};

TEST_F(HeadlessRenderBackendTest, DrawCallsDoNotGrowWithCubeCount) {
  const engine::FrameStats few = DrawCubes(100);
  const engine::FrameStats many = DrawCubes(2000);
  EXPECT_EQ(few.drawCalls, many.drawCalls);
  // The board is 6 x 8 = 48 tiles. The labels are quads and do not count as instances.
  EXPECT_EQ(few.instances, 48 + 100);
  EXPECT_EQ(many.instances, 48 + 2000);
  EXPECT_GT(many.triangles, few.triangles);
}

TEST_F(HeadlessRenderBackendTest, InstancesSplitByMeshTextureAndFlags) {
  struct Case {
    const char* what;
    std::function<void(engine::MeshInstance&, render_test::Scene&)> change;
    int drawCalls;  // shadow pass + main pass for the two cubes
  };
  const Case cases[] = {
      {"same mesh, texture and flags", [](auto&, auto&) {}, 2},
      {"different colour, offset and weight",
       [](auto& m, auto&) {
         m.colour = {1, 0, 0, 1};
         m.uvOffset = {0.5f, 0};
         m.blendWeight = 30;
       },
       2},
      {"different texture", [](auto& m, auto& s) { m.texture = s.sdf; }, 4},
      {"different mesh", [](auto& m, auto& s) { m.mesh = s.tile; }, 4},
      {"unlit", [](auto& m, auto&) { m.flags |= engine::kMeshUnlit; }, 4},
      {"no shadow", [](auto& m, auto&) { m.flags = 0; }, 3},
      {"transparent (never casts)",
       [](auto& m, auto&) { m.flags = engine::kMeshTransparent | engine::kMeshCastsShadow; }, 3},
  };
  for (const Case& c : cases) {
    render_test::Scene scene(backend);
    scene.AddCube({0, 0, 0}, 0, 0, 0);
    c.change(scene.AddCube({1, 0, 0}, 0, 0, 0), scene);
    backend.Render(scene.frame);
    EXPECT_EQ(backend.Stats().drawCalls, c.drawCalls) << c.what;
    EXPECT_EQ(backend.Stats().instances, 2) << c.what;
  }
}

TEST_F(HeadlessRenderBackendTest, ShadowPassOffWhenStrengthIsZero) {
  render_test::Scene scene(backend);
  scene.AddCube({0, 0, 0}, 0, 0, 0);
  scene.frame.light.shadowStrength = 0.0f;
  backend.Render(scene.frame);
  // The cube still has its default flags, so only the zero strength removes the shadow draw.
  EXPECT_EQ(backend.Stats().drawCalls, 1);
}

TEST_F(HeadlessRenderBackendTest, MissingTextureGivesCheckerAndOneLogLine) {
  const engine::TextureHandle t = backend.LoadTexture("/no/such/dir/cubes.png");
  // A failed load still yields a usable handle; the 64 x 64 size is what tells the placeholder
  // apart.
  EXPECT_TRUE(t);
  EXPECT_EQ(backend.TextureSize(t), glm::ivec2(64, 64));
  ASSERT_EQ(engine::Log::History().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("/no/such/dir/cubes.png"));
}

TEST_F(HeadlessRenderBackendTest, LoadsPngWithItsSize) {
  // Unequal sides reveal a swapped width and height, and neither matches the placeholder's 64.
  engine::PixelImage image(3, 5, 4);
  const std::string path = std::string(CUBEFLOOD_BINARY_DIR) + "/headless_3x5.png";
  ASSERT_TRUE(image.SavePng(path));
  const engine::TextureHandle t = backend.LoadTexture(path);
  EXPECT_EQ(backend.TextureSize(t), glm::ivec2(3, 5));
  EXPECT_TRUE(engine::Log::History().empty());
}

TEST_F(HeadlessRenderBackendTest, RejectsTexturesAndUpdatesThatDoNotFit) {
  // 64 bytes fit a 4 x 4 RGBA texture, but R8 needs only 16.
  const std::vector<uint8_t> four(4 * 4 * 4, 255);
  EXPECT_FALSE(backend.CreateTexture(0, 4, engine::TextureFormat::Rgba8, {}));
  EXPECT_FALSE(backend.CreateTexture(4, 4, engine::TextureFormat::R8, four)) << "RGBA bytes for an R8 texture";
  // Empty pixels are accepted when the size is valid, so the zero-width refusal above is about the
  // size.
  const engine::TextureHandle t = backend.CreateTexture(8, 8, engine::TextureFormat::R8, {});
  ASSERT_TRUE(t);
  // 4 + 4 = 8 just reaches the edge of the 8 x 8 texture, while starting at 5 would end at 9.
  EXPECT_TRUE(backend.UpdateTexture(t, 4, 4, 4, 4, std::vector<uint8_t>(16, 1)));
  EXPECT_FALSE(backend.UpdateTexture(t, 5, 4, 4, 4, std::vector<uint8_t>(16, 1))) << "past the right edge";
  EXPECT_FALSE(backend.UpdateTexture(t, 0, 0, 4, 4, std::vector<uint8_t>(15, 1))) << "short pixels";
  backend.DestroyTexture(t);
  EXPECT_FALSE(backend.UpdateTexture(t, 0, 0, 1, 1, std::vector<uint8_t>(1, 1))) << "destroyed";
  // Two refused creates and three refused updates, one line each.
  EXPECT_EQ(engine::Log::History().size(), 5u);
}

TEST_F(HeadlessRenderBackendTest, RejectsInconsistentMeshes) {
  const engine::MeshData good = engine::MeshFactory::Quad();
  struct Case {
    const char* what;
    std::function<void(engine::MeshData&)> breakIt;
  };
  const Case cases[] = {
      {"normals", [](auto& m) { m.normals.pop_back(); }},
      {"uvs", [](auto& m) { m.uvs.push_back({}); }},
      {"blend shape", [](auto& m) { m.positionDeltas.resize(2); }},
      {"index past the end", [](auto& m) { m.indices[4] = 4; }},
      {"partial triangle", [](auto& m) { m.indices.pop_back(); }},
  };
  for (const Case& c : cases) {
    // A fresh copy keeps each case to a single defect. The untouched mesh is accepted at the end,
    // which shows that the defect caused the refusal.
    engine::MeshData bad = good;
    c.breakIt(bad);
    EXPECT_FALSE(backend.CreateMesh(bad)) << c.what;
  }
  EXPECT_TRUE(backend.CreateMesh(good));
}

TEST_F(HeadlessRenderBackendTest, InstancesOfDestroyedMeshesAreSkipped) {
  render_test::Scene scene(backend);
  scene.AddCube({0, 0, 0}, 0, 0, 0);
  scene.AddCube({1, 0, 0}, 0, 0, 0).mesh = {};
  backend.DestroyMesh(scene.tile);
  // Copying an element of the same vector is allowed by push_back even if it reallocates. The copy
  // then gets the destroyed handle, so the frame holds one valid, one empty and one stale mesh.
  scene.frame.meshes.push_back(scene.frame.meshes[0]);
  scene.frame.meshes.back().mesh = scene.tile;
  backend.Render(scene.frame);
  EXPECT_EQ(backend.Stats().instances, 1);
  EXPECT_EQ(backend.Stats().skippedInstances, 2);
  EXPECT_TRUE(backend.ReadPixels().Empty());
}

}  // namespace
