#pragma once
// Turns a RenderFrame into GPU-ready batches: mesh instances grouped by mesh,
// texture and flags into per-instance attribute runs, lines and particles
// expanded into camera-facing quads, UI quads into vertices split only where
// a texture changes. Both backends run it, so the headless one counts exactly
// the draw calls the GL one issues. Its buffers are reused frame to frame.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// What the batcher needs to know of each mesh; indexed by handle id - 1.
struct MeshInfo {
  bool alive = false;
  uint32_t indexCount = 0;
  glm::vec3 boundsCentre{0.0f};
  float boundsRadius = 0.0f;
  float maxDeltaLength = 0.0f;  // longest blend shape delta, to grow the bounds with the weight
  float uvCellSize = 0.0f;
  float bottom = 0.0f;  // lowest y of the mesh
  // A simpler mesh drawn in its place where its bounds (before any blend
  // shape) cover fewer pixels across than this on screen (none: always this mesh).
  MeshHandle lowDetail;
  float lowDetailBelowPixels = 0.0f;
};

// Per-instance vertex attributes, laid out as the GPU reads them.
struct InstanceAttributes {
  glm::mat4 model;
  glm::vec4 colour;
  glm::vec4 uvScaleOffset;  // uv scale (xy), uv offset (zw)
  glm::vec4 blend;          // blend weight, unused
};

struct MeshBatch {
  MeshHandle mesh;
  TextureHandle texture;
  uint32_t flags = 0;
  uint32_t first = 0;  // into instances
  uint32_t count = 0;
};

struct ColourVertex {
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t colour;  // RGBA8
};

struct UiVertex {
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t colour;
  uint32_t outlineColour;
  glm::vec3 sdf;  // kind (0 sprite, 1 SDF text), pixel distance scale, outline width
};

struct QuadBatch {
  TextureHandle texture;      // sprites (or lines, particles)
  TextureHandle fontTexture;  // SDF text
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

struct BatchedFrame {
  std::vector<InstanceAttributes> instances;
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> transparent;
  std::vector<MeshBatch> overlayMeshes;  // one each, in list order, after the scene's
  std::vector<uint32_t> shadowCasters;   // indices into opaque
  bool shadowPass = false;
  // The casters or the light differ from the last frame's: a kept shadow map is stale.
  bool shadowChanged = true;
  glm::mat4 lightViewProjection{1.0f};
  float shadowTexelWorld = 0.0f;  // world size of one shadow map texel

  std::vector<ColourVertex> colourVertices;  // lines first, then particles; 4 per quad
  std::vector<QuadBatch> lineBatches;
  std::vector<QuadBatch> overlayLineBatches;  // the lines drawn over the scene, after everything
  std::vector<QuadBatch> particleBatches;
  std::vector<UiVertex> uiVertices;  // world quads first, then screen quads
  std::vector<QuadBatch> worldQuadBatches;
  std::vector<QuadBatch> screenQuadBatches;
  uint32_t QuadCount() const;  // the largest quad index any batch reaches

  FrameStats stats;
};

class FrameBatcher {
 public:
  // Matches the 2048 map it replaced to the eye on the game's boards (crops
  // compared at 3x) at a sixteenth of the memory.
  static constexpr int kShadowMapSize = 512;

  const BatchedFrame& Build(const RenderFrame& frame, const std::vector<MeshInfo>& meshes);
  const BatchedFrame& Result() const { return out_; }

 private:
  void BuildMeshBatches(const RenderFrame& frame, const std::vector<MeshInfo>& meshes);
  MeshHandle DetailFor(const MeshInstance& m, const MeshInfo& info, const std::vector<MeshInfo>& meshes) const;
  void FitShadow(const RenderFrame& frame, const std::vector<MeshInfo>& meshes);
  void BuildLines(const RenderFrame& frame);
  void BuildParticles(const RenderFrame& frame);
  void BuildQuads(const std::vector<Quad>& quads, std::vector<QuadBatch>& batches);
  void CountStats(const std::vector<MeshInfo>& meshes);
  void CompareShadow();

  struct PendingBatch {
    MeshHandle mesh;
    TextureHandle texture;
    uint32_t flags;
    uint32_t count;
    uint32_t cursor;
  };

  BatchedFrame out_;
  std::unordered_map<uint64_t, uint32_t> batchByKey_;
  std::vector<PendingBatch> pending_;
  std::vector<uint32_t> instanceBatch_;
  std::vector<std::pair<float, uint32_t>> sortScratch_;
  std::vector<InstanceAttributes> instanceScratch_;
  std::vector<uint64_t> lastCasterBatches_;  // mesh and count of each caster batch
  std::vector<InstanceAttributes> lastCasters_;
  glm::mat4 lastLightViewProjection_{0.0f};
  glm::vec3 cameraPosition_{0.0f};
  glm::mat4 view_{1.0f};
  glm::mat4 projection_{1.0f};
  float targetHeight_ = 0.0f;
};

}  // namespace engine
