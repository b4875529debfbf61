#pragma once
// The renderer as the game sees it: it owns textures and meshes behind
// handles, checks what callers hand it, batches each frame's draw list and
// keeps the frame's statistics. Subclasses only put the result on a device
// (GlRenderBackend) or nowhere (HeadlessRenderBackend).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/FrameBatcher.h"
#include "engine/render/FrameComparer.h"
#include "engine/render/MeshData.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class RenderBackend {
 public:
  static constexpr int kMaxTextureSize = 8192;

  virtual ~RenderBackend() = default;

  // An 8-bit PNG as RGBA (PixelImage), or an .etc1 file (Etc1Image) as
  // it is, decoded only where the device cannot sample it. A missing or
  // unreadable file, or one over the size limits, logs one warning naming it
  // and gives a magenta/black checker instead.
  TextureHandle LoadTexture(const std::string& path, const TextureOptions& options = {});
  // The same with the file already decoded (nullopt: decode it here).
  TextureHandle LoadTexture(const std::string& path, const TextureOptions& options, std::optional<PixelImage> decoded);
  // Pixels top row first, tightly packed, 4 or 1 bytes each; empty pixels give
  // a zeroed texture to fill with UpdateTexture. Invalid sizes log and give none.
  TextureHandle CreateTexture(int width, int height, TextureFormat format, std::span<const uint8_t> pixels,
                              const TextureOptions& options = {});
  // Replaces the region at (x, y) (from the top-left, in image rows) of width
  // x height; not for Etc1 textures.
  bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height, std::span<const uint8_t> pixels);
  void DestroyTexture(TextureHandle texture);
  glm::ivec2 TextureSize(TextureHandle texture) const;  // (0, 0) for no texture (as uploaded)
  // Mipmapped textures loaded from files from now on leave out their
  // `levels` largest levels, keeping a top level of at least kMinTopLevel
  // texels a side: the levels a screen that shows every texture at half size
  // or less never samples. Textures already loaded keep what they have.
  void SetLevelsLeftOut(int levels) { levelsLeftOut_ = levels < 0 ? 0 : levels; }
  // How many levels `texture` left out when it was loaded (0 for no texture).
  int LevelsLeftOut(TextureHandle texture) const;
  static constexpr int kMinTopLevel = 64;

  // Invalid data logs why and gives no mesh.
  MeshHandle CreateMesh(const MeshData& mesh);
  // Instances of `mesh` whose bounds cover fewer than `belowPixels` pixels
  // across the target draw `simpler` instead (its blend shape should match).
  // False, logged, when either mesh does not exist or they are the same.
  bool SetLowDetail(MeshHandle mesh, MeshHandle simpler, float belowPixels);
  void DestroyMesh(MeshHandle mesh);

  // `change` says what differs from the last frame rendered: a backend that
  // keeps the last 3D scene draws only the overlay over it when the scene is
  // unchanged. Callers that do not know pass nothing and everything is drawn.
  void Render(const RenderFrame& frame, FrameChange change = {});
  const FrameStats& Stats() const { return batcher_.Result().stats; }
  // How many frames old the window's back buffer is when the next frame is
  // drawn into it: 1 holds the last frame, 0 (the default) unknown contents.
  // Knowing it, a frame whose scene is unchanged redraws only where its
  // overlay changed.
  void SetTargetAge(int frames) { targetAge_ = frames; }

  // The last rendered frame as RGBA8, top row first; call before presenting.
  // Empty where there are no pixels (headless).
  virtual PixelImage ReadPixels() = 0;
  // ReadPixels written as a PNG; false when there is nothing to write or the file fails.
  bool SavePng(const std::string& path);

 protected:
  struct TextureInfo {
    bool alive = false;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    TextureOptions options;
    int levelsLeftOut = 0;
  };

  // Pixels arrive bottom row first (GL order), already checked, possibly empty.
  // `mips` are levels 1.. when the caller made them (same row order as
  // `pixels`); empty: a backend that wants mipmaps makes them, except for
  // Etc1, which then has one level.
  virtual void UploadTexture(uint32_t id, const TextureInfo& info, std::span<const uint8_t> pixels,
                             std::span<const std::vector<uint8_t>> mips) = 0;
  virtual void UploadTextureRegion(uint32_t id, const TextureInfo& info, int x, int glY, int width, int height,
                                   std::span<const uint8_t> pixels) = 0;
  virtual void ReleaseTexture(uint32_t id) = 0;
  // Whether Etc1 data can be uploaded as it is; otherwise it arrives decoded.
  virtual bool SamplesEtc1() const { return false; }
  virtual void UploadMesh(uint32_t id, const MeshData& mesh) = 0;
  virtual void ReleaseMesh(uint32_t id) = 0;
  virtual void Draw(const RenderFrame& frame, const BatchedFrame& batches, FrameChange change) = 0;

  const TextureInfo* FindTexture(TextureHandle handle) const;
  int TargetAge() const { return targetAge_; }
  const std::vector<MeshInfo>& Meshes() const { return meshes_; }

 private:
  // Decodes (unless given the image) and creates the texture; the image is gone when it returns.
  TextureHandle Upload(const std::string& path, const TextureOptions& options, std::optional<PixelImage> decoded);
  TextureHandle UploadEtc1(const std::string& path, const TextureOptions& options);
  // Logs why `path` failed and gives the checker in its place.
  TextureHandle Checker(const std::string& path, const std::string& why, TextureOptions options);
  // How many levels a file's width x height texture leaves out now.
  int LevelsToLeaveOut(int width, int height, const TextureOptions& options) const;
  TextureHandle Create(int width, int height, TextureFormat format, std::span<const uint8_t> pixels,
                       std::span<const std::vector<uint8_t>> mips, const TextureOptions& options);

  std::vector<TextureInfo> textures_;  // by handle id - 1; ids are never reused
  std::vector<MeshInfo> meshes_;
  FrameBatcher batcher_;
  int targetAge_ = 0;
  int levelsLeftOut_ = 0;
};

}  // namespace engine
