#pragma once
// A render backend for tests that keeps what each texture upload handed the
// device: its format, every level's byte count and the first level's bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace render_test {

class RecordingBackend final : public engine::RenderBackend {
 public:
  explicit RecordingBackend(bool samplesEtc1) : samplesEtc1_(samplesEtc1) {}
  engine::PixelImage ReadPixels() override { return {}; }
  struct Upload {
    engine::TextureFormat format;
    std::vector<size_t> levelBytes;
    std::vector<uint8_t> first;
  };
  std::vector<Upload> uploads;

 protected:
  void UploadTexture(uint32_t, const TextureInfo& info, std::span<const uint8_t> pixels,
                     std::span<const std::vector<uint8_t>> mips) override {
    Upload u{info.format, {pixels.size()}, {pixels.begin(), pixels.end()}};
    for (const auto& m : mips) u.levelBytes.push_back(m.size());
    uploads.push_back(u);
  }
  void UploadTextureRegion(uint32_t, const TextureInfo&, int, int, int, int, std::span<const uint8_t>) override {}
  void ReleaseTexture(uint32_t) override {}
  bool SamplesEtc1() const override { return samplesEtc1_; }
  void UploadMesh(uint32_t, const engine::MeshData&) override {}
  void ReleaseMesh(uint32_t) override {}
  void Draw(const engine::RenderFrame&, const engine::BatchedFrame&, engine::FrameChange) override {}

 private:
  bool samplesEtc1_;
};

}  // namespace render_test
