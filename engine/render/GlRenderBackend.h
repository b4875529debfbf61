#pragma once
// The OpenGL ES 3.0 renderer: uploads textures and meshes, then draws each
// batched frame as a shadow pass, instanced mesh batches, ribbons, particles,
// world-space quads into a kept scene target, then copies that to the window
// (antialiasing it on the way) and draws the screen-space quads over it. Needs the window's GL context current
// for its whole life; it owns every GL object it creates.
#include <memory>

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
  // The 3D passes into framebuffer `target` (0: the window).
  void DrawScene(const RenderFrame& frame, const BatchedFrame& batches, unsigned target);
  GlRenderBackend();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
