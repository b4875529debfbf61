#pragma once
// One frame's draw list as plain data. The scene rebuilds it every frame and
// hands it to RenderBackend::Render; the frame owns nothing on the GPU, it
// only names meshes and textures by handle.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderTypes.h"

namespace engine {

// Flags of a mesh instance; instances with equal mesh, texture and flags share
// one instanced draw call.
enum MeshFlag : uint32_t {
  kMeshTransparent = 1u << 0,  // blended after the opaque pass, back to front
  kMeshUnlit = 1u << 1,        // texture x colour, no light or shadow
  kMeshCastsShadow = 1u << 2,
};

struct MeshInstance {
  MeshHandle mesh;
  TextureHandle texture;  // none: white
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};    // multiplies the texture
  glm::vec2 uvOffset{0.0f};  // added to the mesh UVs: picks the atlas cell
  glm::vec2 uvScale{1.0f};   // applied before the offset
  float blendWeight = 0.0f;  // blend shape weight (the rounded box: raises its top)
  uint32_t flags = kMeshCastsShadow;
  friend bool operator==(const MeshInstance&, const MeshInstance&) = default;
};

// A camera-facing ribbon from p0 to p1.
struct LineSegment {
  glm::vec3 p0{0.0f};
  glm::vec3 p1{0.0f};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColour{1.0f};
  glm::vec4 endColour{1.0f};
  TextureHandle texture;      // none: white; needs TextureOptions::repeat to tile
  float tiling = 0.0f;        // texture repeats per world unit along the line; 0 stretches it once
  bool overTheScene = false;  // drawn last, through whatever stands in front of it
  friend bool operator==(const LineSegment&, const LineSegment&) = default;
};

// A camera-facing square.
struct Particle {
  glm::vec3 position{0.0f};
  float size = 0.1f;      // edge length in world units
  float rotation = 0.0f;  // radians, about the view axis
  glm::vec4 colour{1.0f};
  TextureHandle texture;
  friend bool operator==(const Particle&, const Particle&) = default;
};

enum class QuadKind : uint8_t {
  Sprite,   // RGBA texture x colour
  SdfText,  // single-channel signed distance field: 128 is the edge, larger inside
};

struct SdfStyle {
  float pixelDistScale = 32.0f;  // change of the 0..255 value per texel of distance
  float outlineWidth = 0.0f;     // in SDF texels, outside the glyph edge
  glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
  friend bool operator==(const SdfStyle&, const SdfStyle&) = default;
};

// A textured quad. Corners go bottom-left, bottom-right, top-right, top-left;
// uvMin maps to the bottom-left corner, uvMax to the top-right.
// World quads are in world units; screen quads in pixels, origin bottom-left
// (z ignored), drawn in list order over the 3D scene.
struct Quad {
  std::array<glm::vec3, 4> corners{};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{1.0f};
  glm::vec4 colour{1.0f};
  TextureHandle texture;  // none: white
  QuadKind kind = QuadKind::Sprite;
  SdfStyle sdf;
  friend bool operator==(const Quad&, const Quad&) = default;
};

// A mesh drawn over the kept scene, before the screen quads, and the part of
// the target it can cover (pixels, origin bottom-left): its damage when it moves.
struct OverlayMesh {
  MeshInstance instance;
  glm::vec2 screenMin{0.0f};
  glm::vec2 screenMax{0.0f};
  friend bool operator==(const OverlayMesh&, const OverlayMesh&) = default;
};

struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  friend bool operator==(const CameraView&, const CameraView&) = default;
};

struct DirectionalLight {
  glm::vec3 direction{0.35f, -1.0f, 0.55f};  // the way the light travels
  glm::vec3 colour{1.0f, 0.97f, 0.92f};
  glm::vec3 ambient{0.42f, 0.45f, 0.52f};  // sky side; the ground side is darker
  float shadowStrength = 0.55f;            // 0 turns the shadow pass off
  // Sphere (xyz centre, w radius) the shadow map covers; w <= 0 fits the casters.
  glm::vec4 shadowBounds{0.0f};
  friend bool operator==(const DirectionalLight&, const DirectionalLight&) = default;
};

struct RenderFrame {
  int width = 0;  // target size in pixels
  int height = 0;
  glm::vec4 clearColour{0.1f, 0.1f, 0.12f, 1.0f};
  CameraView camera;
  DirectionalLight light;
  std::vector<MeshInstance> meshes;
  std::vector<LineSegment> lines;
  std::vector<Particle> particles;
  std::vector<Quad> worldQuads;
  std::vector<OverlayMesh> overlayMeshes;
  std::vector<Quad> screenQuads;

  // Empties the lists but keeps their capacity, for per-frame rebuilding.
  void ClearLists() {
    meshes.clear();
    lines.clear();
    particles.clear();
    worldQuads.clear();
    overlayMeshes.clear();
    screenQuads.clear();
  }
};

}  // namespace engine
