#pragma once
// A renderer with no GPU: it keeps the same resources, batching and
// statistics as the GL backend so tests and benchmarks can count draw calls
// without a display. It draws nothing and reads back no pixels.
#include "engine/render/RenderBackend.h"

namespace engine {

class HeadlessRenderBackend final : public RenderBackend {
 public:
  PixelImage ReadPixels() override { return {}; }

 protected:
  void UploadTexture(uint32_t, const TextureInfo&, std::span<const uint8_t>,
                     std::span<const std::vector<uint8_t>>) override {}
  void UploadTextureRegion(uint32_t, const TextureInfo&, int, int, int, int, std::span<const uint8_t>) override {}
  void ReleaseTexture(uint32_t) override {}
  bool SamplesEtc1() const override { return true; }  // nothing is drawn, so nothing needs decoding
  void UploadMesh(uint32_t, const MeshData&) override {}
  void ReleaseMesh(uint32_t) override {}
  void Draw(const RenderFrame&, const BatchedFrame&, FrameChange) override {}
};

}  // namespace engine
