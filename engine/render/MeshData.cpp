/*
 * Checks that a mesh's arrays agree in length and that its triangles refer to real vertices,
 * reporting the first mismatch as text.
 */
#include "engine/render/MeshData.h"

namespace engine {

std::string MeshData::Problem() const {
  const size_t n = positions.size();
  if (n == 0) return "no vertices";
  if (normals.size() != n) return "normals do not match the vertex count";
  if (uvs.size() != n) return "uvs do not match the vertex count";
  if (!positionDeltas.empty() && positionDeltas.size() != n) return "blend shape does not match the vertex count";
  if (!uvDeltas.empty() && uvDeltas.size() != n) return "uv deltas do not match the vertex count";
  if (indices.empty() || indices.size() % 3 != 0) return "index count is not a whole number of triangles";
  // With 24 vertices, index 23 passes and 24 is reported by its value.
  for (uint32_t i : indices) {
    if (i >= n) return "index " + std::to_string(i) + " is past the last vertex";
  }
  return {};
}

}  // namespace engine
