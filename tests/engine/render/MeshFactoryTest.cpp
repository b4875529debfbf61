#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using engine::MeshData;
using engine::MeshFactory;

// A cube as a caller describes one: 0.2 high, rising 0.008 a weight unit, in
// an 8 x 8 atlas.
constexpr engine::RoundedBoxShape kCube{0.2f, 0.008f, 0.125f};

// Takes the minimum of each axis separately, so the result need not be one of the points. An empty
// list returns the starting value 1e9.
glm::vec3 Lo(const std::vector<glm::vec3>& p) {
  glm::vec3 lo(1e9f);
  for (auto& v : p) lo = glm::min(lo, v);
  return lo;
}
glm::vec3 Hi(const std::vector<glm::vec3>& p) {
  glm::vec3 hi(-1e9f);
  for (auto& v : p) hi = glm::max(hi, v);
  return hi;
}

// Each position moves by delta * weight, with the weight used as is rather than as a 0 to 1
// fraction. A mesh without deltas comes back unchanged.
std::vector<glm::vec3> Blended(const MeshData& m, float weight) {
  std::vector<glm::vec3> p = m.positions;
  for (size_t i = 0; i < p.size() && i < m.positionDeltas.size(); ++i) p[i] += m.positionDeltas[i] * weight;
  return p;
}

TEST(MeshFactory, EveryMeshIsConsistentAndWindsOutwards) {
  const struct {
    const char* name;
    MeshData mesh;
  } meshes[] = {{"rounded box", MeshFactory::RoundedBox(kCube)},
                {"low-detail box", MeshFactory::RoundedBoxLowDetail(kCube)},
                {"unit box", MeshFactory::UnitBox(0.125f)},
                {"quad", MeshFactory::Quad()}};
  for (const auto& [name, m] : meshes) {
    EXPECT_EQ(m.Problem(), "") << name;
    for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                      c = m.positions[m.indices[t + 2]];
      const glm::vec3 face = glm::cross(b - a, c - a);
      if (glm::length(face) < 1e-9f) continue;  // rows that meet at a corner collapse
      const glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
      ASSERT_GT(glm::dot(face, n), 0.0f) << name << ": triangle " << t / 3 << " faces inwards";
    }
  }
}

TEST(MeshFactory, RoundedBoxTopRisesRigidlyWithTheWeight) {
  const MeshData m = MeshFactory::RoundedBox(kCube);
  const float r = kCube.edgeRadius;
  for (float weight : {0.0f, 12.0f, 60.0f, 120.0f}) {
    const std::vector<glm::vec3> p = Blended(m, weight);
    const float top = 0.2f + weight * 0.008f;
    EXPECT_NEAR(Lo(p).y, 0.0f, 1e-5f) << weight;
    EXPECT_NEAR(Hi(p).y, top, 1e-5f) << weight;
    EXPECT_NEAR(Lo(p).x, -0.5f, 1e-5f);
    EXPECT_NEAR(Hi(p).z, 0.5f, 1e-5f);
    // Only the flat walls stretch: no vertex between the bottom and top rims.
    for (const glm::vec3& v : p) {
      ASSERT_TRUE(v.y <= r + 1e-4f || v.y >= top - r - 1e-4f) << "vertex at " << v.y << " with weight " << weight;
    }
  }
}

TEST(MeshFactory, RoundedBoxUvsStayInOneCellAndWallsKeepSquareTexels) {
  const MeshData m = MeshFactory::RoundedBox(kCube);
  const float cell = 0.125f;
  EXPECT_EQ(m.uvCellSize, cell);
  for (const glm::vec2& uv : m.uvs) {
    ASSERT_GE(uv.x, -1e-6f);
    ASSERT_LE(uv.x, cell + 1e-6f);
    ASSERT_GE(uv.y, -1e-6f);
    ASSERT_LE(uv.y, cell + 1e-6f);
  }
  // On a wall, v changes by one cell per unit of height at any weight, so the
  // texture tiles (the shader wraps v below 0) rather than stretching.
  const float weight = 96.0f;
  const std::vector<glm::vec3> p = Blended(m, weight);
  int wallVertices = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (std::abs(m.normals[i].y) > 1e-3f) continue;
    const float v = m.uvs[i].y + m.uvDeltas[i].y * weight;
    const float top = 0.2f + weight * 0.008f;
    ASSERT_NEAR(v, cell * (1.0f - (top - p[i].y)), 1e-5f);
    ++wallVertices;
  }
  EXPECT_GT(wallVertices, 0);
}

}  // namespace
