#pragma once
// The OpenGL ES 3.0 renderer: uploads textures and meshes, then draws each
// batched frame as a shadow pass, instanced mesh batches, ribbons, particles,
// world-space quads into a kept scene target, then copies that to the window
// (antialiasing it on the way) and draws the screen-space quads over it. Needs the window's GL context current
// for its whole life; it owns every GL object it creates.
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderBackend final : public RenderBackend {
 public:
  // Nullptr, after logging why, when the shaders cannot be built.
  static std::unique_ptr<GlRenderBackend> Create();
  ~GlRenderBackend() override;

  PixelImage ReadPixels() override;

 protected:
  void UploadTexture(uint32_t id, const TextureInfo& info, std::span<const uint8_t> pixels,
                     std::span<const std::vector<uint8_t>> mips) override;
  void UploadTextureRegion(uint32_t id, const TextureInfo& info, int x, int glY, int width, int height,
                           std::span<const uint8_t> pixels) override;
  void ReleaseTexture(uint32_t id) override;
  bool SamplesEtc1() const override;
  void UploadMesh(uint32_t id, const MeshData& mesh) override;
  void ReleaseMesh(uint32_t id) override;
  void Draw(const RenderFrame& frame, const BatchedFrame& batches, FrameChange change) override;

 private:
  struct Impl;
  // Into the bound texture: every level given, or the first alone.
  void UploadEtc1(const TextureInfo& info, std::span<const uint8_t> blocks, std::span<const std::vector<uint8_t>> mips);
  // This frame's vertices to the GPU: the scene's only when it is drawn again
  // (or when overlay meshes, which share its instance buffer, are drawn).
  void UploadVertices(const BatchedFrame& batches, bool scene);
  // The 3D passes into framebuffer `target` (0: the window), in the order below.
  void DrawScene(const RenderFrame& frame, const BatchedFrame& batches, unsigned target);
  // The light's depth map, redrawn only when a caster changed; whether the scene samples it.
  bool ShadowPass(const BatchedFrame& batches);
  // Binds `target` and clears it to the sky's colour.
  void ClearTarget(const RenderFrame& frame, unsigned target);
  // Lit, shadowed opaque meshes; writes the depth the later passes test against.
  void OpaquePass(const RenderFrame& frame, const BatchedFrame& batches, bool shadows);
  // World-space canvases, pulled towards the camera so labels sit on their faces.
  void WorldQuadPass(const BatchedFrame& batches, const glm::mat4& viewProjection);
  // Blended meshes over the opaque scene.
  void TransparentPass(const BatchedFrame& batches);
  // Ribbons and particles, then the lines drawn over everything.
  void LinesAndParticlesPass(const BatchedFrame& batches, const glm::mat4& viewProjection);
  // Overlay meshes over the copied scene, lit, unshadowed and untested against its depth.
  void OverlayMeshPass(const RenderFrame& frame, const BatchedFrame& batches);
  // Screen-space canvases over the copied scene, in window pixels.
  void UiPass(const RenderFrame& frame, const BatchedFrame& batches);
  // Leaves the GL state as the next frame expects and fences this one.
  void EndFrame();
  // The mesh program in use with the frame's camera and light.
  void UseMeshProgram(const RenderFrame& frame, const BatchedFrame& batches, bool shadows);
  // Instanced mesh batches with the mesh program already in use.
  void DrawMeshes(const std::vector<MeshBatch>& list);
  GlRenderBackend();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
