#pragma once
// A mesh as plain arrays on the CPU, before a backend uploads it. Whoever
// builds it owns it; CreateMesh copies what it needs.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;  // triangles; cross(b - a, c - a) points out of the mesh

  // Optional blend shape: the change for blend weight 1.0, drawn as
  // base + delta * weight. Empty, or one entry per vertex.
  std::vector<glm::vec3> positionDeltas;
  std::vector<glm::vec2> uvDeltas;

  // When > 0 the mesh's UVs span one atlas cell of this size and any UV below
  // 0 wraps back into the cell, so a stretched face tiles its cell instead of
  // smearing it.
  float uvCellSize = 0.0f;

  size_t VertexCount() const { return positions.size(); }
  // Empty when the arrays agree with each other, otherwise why not.
  std::string Problem() const;
};

}  // namespace engine
