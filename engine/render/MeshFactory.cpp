#include "engine/render/MeshFactory.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kSnap = 1e-5f;  // positions closer than this count as equal

enum class FaceSide { Top, Bottom, Side, Flat };

struct Face {
  int normalAxis;
  bool positive;
  int axisU;  // cross(axisU, axisV) is the outward normal, so the grid winds outwards
  int axisV;
};

constexpr std::array<Face, 6> kFaces = {{
    {1, true, 2, 0},   // +y
    {1, false, 0, 2},  // -y
    {0, true, 1, 2},   // +x
    {0, false, 2, 1},  // -x
    {2, true, 0, 1},   // +z
    {2, false, 1, 0},  // -z
}};

// Grid coordinates along one axis: flat in the middle, and near each end
// points whose normals step evenly through the 45 degrees this face owns.
std::vector<float> AxisCoordinates(float lo, float hi, float radius, int segments) {
  if (radius <= 0.0f) return {lo, hi};
  std::vector<float> c;
  for (int k = segments; k >= 0; --k) {
    const float phi = 0.5f * kHalfPi * static_cast<float>(k) / static_cast<float>(segments);
    c.push_back(lo + radius * (1.0f - std::tan(phi)));
  }
  for (int k = 0; k <= segments; ++k) {
    const float phi = 0.5f * kHalfPi * static_cast<float>(k) / static_cast<float>(segments);
    c.push_back(hi - radius * (1.0f - std::tan(phi)));
  }
  return c;
}

struct BoxShape {
  glm::vec3 lo;
  glm::vec3 hi;
  float radius = 0.0f;
  int segments = 1;
  float uvSpan = 1.0f;
  float risePerWeight = 0.0f;  // 0: no blend shape
};

// Texture coordinates as seen from outside each face, v up on the walls.
// Walls are anchored at the top so the rim keeps its texels as the box grows.
glm::vec2 FaceUv(const Face& face, const glm::vec3& p, const BoxShape& shape) {
  const glm::vec3 size = shape.hi - shape.lo;
  const glm::vec3 t = (p - shape.lo) / size;  // 0..1 across the box
  const float wallV = 1.0f + (p.y - shape.hi.y) / size.x;
  glm::vec2 uv;
  switch (face.normalAxis * 2 + (face.positive ? 1 : 0)) {
    case 3: uv = {t.x, t.z}; break;           // +y, top
    case 2: uv = {t.x, 1.0f - t.z}; break;    // -y, bottom
    case 1: uv = {t.z, wallV}; break;         // +x
    case 0: uv = {1.0f - t.z, wallV}; break;  // -x
    case 5: uv = {1.0f - t.x, wallV}; break;  // +z
    default: uv = {t.x, wallV}; break;        // -z
  }
  return uv * shape.uvSpan;
}

MeshData BuildBox(const BoxShape& shape) {
  MeshData mesh;
  const bool blend = shape.risePerWeight != 0.0f;
  const glm::vec3 innerLo = shape.lo + shape.radius;
  const glm::vec3 innerHi = shape.hi - shape.radius;
  std::array<std::vector<float>, 3> coords;
  for (int a = 0; a < 3; ++a) coords[a] = AxisCoordinates(shape.lo[a], shape.hi[a], shape.radius, shape.segments);

  for (const Face& face : kFaces) {
    const auto& cu = coords[face.axisU];
    const auto& cv = coords[face.axisV];
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (float v : cv) {
      for (float u : cu) {
        glm::vec3 p(0.0f);
        p[face.normalAxis] = face.positive ? shape.hi[face.normalAxis] : shape.lo[face.normalAxis];
        p[face.axisU] = u;
        p[face.axisV] = v;
        glm::vec3 normal(0.0f);
        glm::vec3 position = p;
        if (shape.radius > 0.0f) {
          // A point of the inner box pushed out by the radius: rounded edges and corners.
          const glm::vec3 inner = glm::clamp(p, innerLo, innerHi);
          normal = glm::normalize(p - inner);
          position = inner + normal * shape.radius;
        } else {
          normal[face.normalAxis] = face.positive ? 1.0f : -1.0f;
        }
        mesh.positions.push_back(position);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(FaceUv(face, p, shape));
        if (blend) {
          const bool topPart = p.y >= innerHi.y - kSnap;
          const bool wall = face.normalAxis != 1;
          mesh.positionDeltas.push_back(topPart ? glm::vec3(0.0f, shape.risePerWeight, 0.0f) : glm::vec3(0.0f));
          // The wall's lower rows read further down the (wrapping) cell as the top rises.
          const float vRise = shape.uvSpan * shape.risePerWeight / (shape.hi.x - shape.lo.x);
          mesh.uvDeltas.push_back(wall && !topPart ? glm::vec2(0.0f, -vRise) : glm::vec2(0.0f));
        }
      }
    }
    const auto nu = static_cast<uint32_t>(cu.size());
    const auto nv = static_cast<uint32_t>(cv.size());
    for (uint32_t j = 0; j + 1 < nv; ++j) {
      for (uint32_t i = 0; i + 1 < nu; ++i) {
        const uint32_t a = first + j * nu + i;
        const uint32_t b = a + 1;
        const uint32_t c = a + nu + 1;
        const uint32_t d = a + nu;
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
      }
    }
  }
  return mesh;
}

}  // namespace

MeshData MeshFactory::RoundedBox(const RoundedBoxShape& box) {
  BoxShape shape;
  shape.lo = {-0.5f, 0.0f, -0.5f};
  shape.hi = {0.5f, box.height, 0.5f};
  shape.radius = box.edgeRadius;
  shape.segments = box.arcSegments;
  shape.uvSpan = box.atlasCell;
  shape.risePerWeight = box.risePerWeight;
  MeshData mesh = BuildBox(shape);
  mesh.uvCellSize = box.atlasCell;
  return mesh;
}

MeshData MeshFactory::RoundedBoxLowDetail(const RoundedBoxShape& box) {
  BoxShape shape;
  shape.lo = {-0.5f, 0.0f, -0.5f};
  shape.hi = {0.5f, box.height, 0.5f};
  shape.uvSpan = box.atlasCell;
  shape.risePerWeight = box.risePerWeight;
  MeshData mesh = BuildBox(shape);
  mesh.uvCellSize = box.atlasCell;
  return mesh;
}

MeshData MeshFactory::UnitBox(float uvSpan) {
  BoxShape shape;
  shape.lo = glm::vec3(-0.5f);
  shape.hi = glm::vec3(0.5f);
  shape.uvSpan = uvSpan;
  MeshData mesh = BuildBox(shape);
  if (uvSpan < 1.0f) mesh.uvCellSize = uvSpan;  // one atlas cell: keep filtering inside it
  return mesh;
}

MeshData MeshFactory::Quad(float uvSpan) {
  MeshData mesh;
  mesh.positions = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
  mesh.normals.assign(4, glm::vec3(0.0f, 0.0f, -1.0f));
  mesh.uvs = {{0.0f, 0.0f}, {uvSpan, 0.0f}, {uvSpan, uvSpan}, {0.0f, uvSpan}};
  // Facing -z: seen from the front the corners run clockwise in the math sense.
  mesh.indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

}  // namespace engine
