#include "engine/render/FrameBatcher.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraMath.h"

namespace {

using engine::QuadKind;

// The camera sits at the origin looking along +z.
class FrameBatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.width = 100;
    frame.height = 100;
    frame.camera.view = engine::ViewFromPose(glm::vec3(0), glm::quat(1, 0, 0, 0));
    frame.camera.projection = engine::PerspectiveLH(60, 1, 0.1f, 100);
    // Mesh handles count from 1, so this first entry in the table is the mesh that the tests name
    // {1}.
    engine::MeshInfo info;
    info.alive = true;
    info.indexCount = 6;
    info.boundsRadius = 1;
    meshes.push_back(info);
  }

  // The corners keep their defaults, since batching here depends only on the texture and the kind.
  engine::Quad MakeQuad(uint32_t texture, QuadKind kind) {
    engine::Quad q;
    q.texture = {texture};
    q.kind = kind;
    return q;
  }

  engine::RenderFrame frame;
  std::vector<engine::MeshInfo> meshes;
  engine::FrameBatcher batcher;
};

TEST_F(FrameBatcherTest, QuadBatchesBreakOnlyWhenATextureSlotChanges) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, QuadKind>> quads;
    size_t batches;
  };
  const Case cases[] = {
      {"sprites and text interleaved, one atlas each",
       {{1, QuadKind::Sprite}, {9, QuadKind::SdfText}, {1, QuadKind::Sprite}, {9, QuadKind::SdfText}},
       1},
      {"second sprite atlas", {{1, QuadKind::Sprite}, {2, QuadKind::Sprite}, {1, QuadKind::Sprite}}, 3},
      {"second font", {{9, QuadKind::SdfText}, {1, QuadKind::Sprite}, {8, QuadKind::SdfText}}, 2},
      {"untextured rects share the white slot",
       {{0, QuadKind::Sprite}, {0, QuadKind::Sprite}, {9, QuadKind::SdfText}},
       1},
  };
  for (const Case& c : cases) {
    frame.screenQuads.clear();
    for (auto [texture, kind] : c.quads) frame.screenQuads.push_back(MakeQuad(texture, kind));
    const engine::BatchedFrame& out = batcher.Build(frame, meshes);
    EXPECT_EQ(out.screenQuadBatches.size(), c.batches) << c.what;
    EXPECT_EQ(out.uiVertices.size(), c.quads.size() * 4) << c.what;
    uint32_t total = 0;
    for (const auto& b : out.screenQuadBatches) total += b.quadCount;
    EXPECT_EQ(total, c.quads.size()) << c.what;
  }
}

TEST_F(FrameBatcherTest, TransparentInstancesDrawBackToFront) {
  // The depths are given out of order, so neither keeping nor reversing the input yields the
  // expected 9, 5, 3.
  for (float z : {3.0f, 9.0f, 5.0f}) {
    engine::MeshInstance m;
    m.mesh = {1};
    m.flags = engine::kMeshTransparent;
    m.model = glm::translate(glm::mat4(1), {0, 0, z});
    frame.meshes.push_back(m);
  }
  const engine::BatchedFrame& out = batcher.Build(frame, meshes);
  ASSERT_EQ(out.transparent.size(), 1u);
  ASSERT_EQ(out.instances.size(), 3u);
  EXPECT_EQ(out.instances[0].model[3].z, 9.0f);
  EXPECT_EQ(out.instances[1].model[3].z, 5.0f);
  EXPECT_EQ(out.instances[2].model[3].z, 3.0f);
  EXPECT_FALSE(out.shadowPass) << "blended instances cast no shadow";
}

TEST_F(FrameBatcherTest, OverlayMeshesComeAfterTheSceneOneBatchEachAndCastNothing) {
  engine::MeshInstance scene;
  scene.mesh = {1};
  scene.model = glm::translate(glm::mat4(1), {0, 0, 5});
  frame.meshes = {scene, scene};
  engine::OverlayMesh over{scene};
  over.instance.model[3].y = 1.0f;
  engine::OverlayMesh missing{scene};
  missing.instance.mesh = {7};
  frame.overlayMeshes = {over, missing, over};
  const engine::BatchedFrame& out = batcher.Build(frame, meshes);
  ASSERT_EQ(out.opaque.size(), 1u);
  EXPECT_EQ(out.opaque[0].count, 2u);
  ASSERT_EQ(out.overlayMeshes.size(), 2u) << "the one naming no mesh is left out";
  ASSERT_EQ(out.instances.size(), 4u);
  for (const engine::MeshBatch& b : out.overlayMeshes) {
    EXPECT_EQ(b.count, 1u);
    EXPECT_GE(b.first, 2u) << "after the scene's instances";
    EXPECT_EQ(out.instances[b.first].model[3].y, 1.0f);
  }
  EXPECT_EQ(out.shadowCasters.size(), 1u) << "only the scene's batch";
  EXPECT_EQ(out.stats.skippedInstances, 1);
}

TEST_F(FrameBatcherTest, LinesFaceTheCameraWithTheirWidths) {
  engine::LineSegment line;
  line.p0 = {-1, 0, 5};
  line.p1 = {1, 0, 5};
  line.startWidth = 0.2f;
  line.endWidth = 0.6f;
  line.tiling = 2.0f;
  frame.lines.push_back(line);
  const engine::BatchedFrame& out = batcher.Build(frame, meshes);
  // The corners run around the ribbon: 0 and 3 sit at the start of the line, 1 and 2 at its end,
  // so each pair is one width apart.
  ASSERT_EQ(out.colourVertices.size(), 4u);
  const auto& v = out.colourVertices;
  // Seen from the origin the ribbon spreads in y, the one axis across both the line and the view.
  EXPECT_NEAR(glm::distance(v[0].position, v[3].position), 0.2f, 1e-5f);
  EXPECT_NEAR(glm::distance(v[1].position, v[2].position), 0.6f, 1e-5f);
  // The distance above would accept either order; the signed difference also fixes corner 3 above
  // corner 0.
  EXPECT_NEAR(v[3].position.y - v[0].position.y, 0.2f, 1e-5f);
  EXPECT_NEAR(v[0].position.z, 5.0f, 1e-5f);
  EXPECT_FLOAT_EQ(v[1].uv.x, 4.0f) << "2 units long, 2 repeats per unit";
}

TEST_F(FrameBatcherTest, ParticlesAreCameraFacingSquaresSortedBackToFront) {
  // The near particle is added first, so the expected order appears only if the batcher sorts.
  for (float z : {4.0f, 8.0f}) {
    engine::Particle p;
    p.position = {0, 0, z};
    p.size = 0.5f;
    p.rotation = 0.3f;
    frame.particles.push_back(p);
  }
  const engine::BatchedFrame& out = batcher.Build(frame, meshes);
  ASSERT_EQ(out.colourVertices.size(), 8u);
  EXPECT_EQ(out.particleBatches.size(), 1u);
  EXPECT_NEAR(out.colourVertices[0].position.z, 8.0f, 1e-5f) << "the far particle first";
  // The step modulo 4 closes the outline from corner 3 back to 0. All four sides measure 0.5, so
  // size is the full edge length, and the rotation has to stay within the plane z = 8.
  for (int k = 0; k < 4; ++k) {
    const glm::vec3 a = out.colourVertices[k].position, b = out.colourVertices[(k + 1) % 4].position;
    EXPECT_NEAR(glm::distance(a, b), 0.5f, 1e-5f);
    EXPECT_NEAR(a.z, 8.0f, 1e-5f) << "in the plane facing the camera";
  }
}

TEST_F(FrameBatcherTest, ShadowFrustumCoversEveryCaster) {
  for (glm::vec3 p : {glm::vec3(-4, 0, 2), glm::vec3(3, 2, 9)}) {
    engine::MeshInstance m;
    m.mesh = {1};
    m.model = glm::translate(glm::mat4(1), p);
    frame.meshes.push_back(m);
  }
  const engine::BatchedFrame& out = batcher.Build(frame, meshes);
  ASSERT_TRUE(out.shadowPass);
  for (const auto& m : frame.meshes) {
    // Column 3 of the model is the caster's position with w = 1. After the divide, values from -1
    // to 1 on all three axes mean that it falls inside the shadow map.
    const glm::vec4 clip = out.lightViewProjection * m.model[3];
    EXPECT_LE(std::abs(clip.x / clip.w), 1.0f);
    EXPECT_LE(std::abs(clip.y / clip.w), 1.0f);
    EXPECT_LE(std::abs(clip.z / clip.w), 1.0f);
  }
}

}  // namespace

namespace {

TEST_F(FrameBatcherTest, ShadowMapIsStaleOnlyWhenACasterOrTheLightMoved) {
  auto caster = [](glm::vec3 at) {
    engine::MeshInstance m;
    m.mesh = {1};
    m.model = glm::translate(glm::mat4(1.0f), at);
    return m;
  };
  struct Case {
    const char* what;
    void (*change)(engine::RenderFrame&);
    bool stale;
  };
  const Case cases[] = {
      {"the same frame again", [](engine::RenderFrame&) {}, false},
      {"a caster's colour and texture cell",
       [](engine::RenderFrame& f) {
         f.meshes[0].colour = {1, 0, 0, 1};
         f.meshes[0].uvOffset = {0.5f, 0};
       },
       false},
      {"the camera", [](engine::RenderFrame& f) { f.camera.view[3].x += 1.0f; }, false},
      {"a caster moved", [](engine::RenderFrame& f) { f.meshes[1].model[3].x += 0.5f; }, true},
      {"a caster grew", [](engine::RenderFrame& f) { f.meshes[1].blendWeight = 3.0f; }, true},
      {"a caster stopped casting", [](engine::RenderFrame& f) { f.meshes[1].flags = 0; }, true},
      {"a caster more", [](engine::RenderFrame& f) { f.meshes.push_back(f.meshes[0]); }, true},
      {"the sun turned", [](engine::RenderFrame& f) { f.light.direction.x += 0.2f; }, true},
  };
  for (const Case& c : cases) {
    frame.meshes = {caster({0, 0, 5}), caster({2, 0, 5})};
    frame.light.shadowBounds = {0, 0, 5, 4};  // fixed, so only a light change moves the map
    batcher.Build(frame, meshes);
    EXPECT_FALSE(batcher.Build(frame, meshes).shadowChanged) << c.what << ": unchanged repeat";
    c.change(frame);
    EXPECT_EQ(batcher.Build(frame, meshes).shadowChanged, c.stale) << c.what;
    frame.light = {};
  }
}

}  // namespace

namespace {

// The fixture's mesh (radius 1) on a 100 pixel target at 60 degrees covers
// about 173 / depth pixels across; below 20 it draws its simpler mesh.
TEST_F(FrameBatcherTest, SmallOnScreenInstancesDrawTheLowDetailMesh) {
  engine::MeshInfo simple = meshes[0];
  meshes.push_back(simple);
  // The copy was made before these two lines, so mesh 2 carries neither setting. Handle {2} is the
  // entry just added.
  meshes[0].lowDetail = {2};
  meshes[0].lowDetailBelowPixels = 20.0f;
  struct Case {
    const char* what;
    glm::vec3 at;
    float scale, blendWeight;
    uint32_t mesh;
  };
  // At depth 5 the mesh covers about 34.6 pixels and at 12 about 14.4, below the limit of 20.
  // Scale 2 doubles that to 28.9 and keeps the full mesh. An instance behind the eye has no
  // meaningful size on screen and keeps it too.
  const Case cases[] = {
      {"near", {0, 0, 5}, 1, 0, 1},
      {"far", {0, 0, 12}, 1, 0, 2},
      {"far but large", {0, 0, 12}, 2, 0, 1},
      {"far and grown tall by its blend shape: its edges are as thin", {0, 0, 12}, 1, 100, 2},
      {"behind the eye", {0, 0, -12}, 1, 0, 1},
  };
  // Adding 0.01 * 100 = 1 to the radius would bring the blended case to 28.9 pixels and the full
  // mesh; its row expects the growth to be left out.
  meshes[0].maxDeltaLength = 0.01f;
  for (const Case& c : cases) {
    engine::MeshInstance m;
    m.mesh = {1};
    m.model = glm::scale(glm::translate(glm::mat4(1.0f), c.at), glm::vec3(c.scale));
    m.blendWeight = c.blendWeight;
    frame.meshes = {m};
    const engine::BatchedFrame& out = batcher.Build(frame, meshes);
    ASSERT_EQ(out.opaque.size(), 1u) << c.what;
    EXPECT_EQ(out.opaque[0].mesh.id, c.mesh) << c.what;
  }
  // However many there are, near and far instances make two batches.
  frame.meshes.clear();
  // Depths run from 3 to 27.95, and the size falls below 20 pixels near depth 8.66, so both meshes
  // are needed, with one batch for each.
  for (int i = 0; i < 500; ++i) {
    engine::MeshInstance m;
    m.mesh = {1};
    m.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 3.0f + 0.05f * i));
    frame.meshes.push_back(m);
  }
  EXPECT_EQ(batcher.Build(frame, meshes).opaque.size(), 2u);
}

}  // namespace
