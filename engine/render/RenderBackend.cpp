#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/core/FreedMemory.h"
#include "engine/core/Log.h"
#include "engine/render/Etc1Image.h"
#include "engine/render/MipChain.h"

namespace engine {
namespace {

// Every format but R8 counts as 4 here. ETC1 is stored in blocks, so callers must branch off
// before asking for its pixel size.
int BytesPerPixel(TextureFormat format) { return format == TextureFormat::R8 ? 1 : 4; }

size_t TextureBytes(TextureFormat format, int width, int height) {
  if (format == TextureFormat::Etc1) return Etc1Image::LevelBytes(width, height);
  return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(BytesPerPixel(format));
}

// Rows reversed, so the top row of the image lands at v = 1.
std::vector<uint8_t> FlipRows(std::span<const uint8_t> pixels, size_t stride) {
  std::vector<uint8_t> out(pixels.size());
  // The zero test avoids a division by zero. Bytes beyond the last whole row are not copied, so
  // callers check the size first.
  const size_t rows = stride ? pixels.size() / stride : 0;
  for (size_t y = 0; y < rows; ++y) {
    std::memcpy(&out[(rows - 1 - y) * stride], &pixels[y * stride], stride);
  }
  return out;
}

}  // namespace

TextureHandle RenderBackend::LoadTexture(const std::string& path, const TextureOptions& options) {
  return LoadTexture(path, options, std::nullopt);
}

TextureHandle RenderBackend::LoadTexture(const std::string& path, const TextureOptions& options,
                                         std::optional<PixelImage> decoded) {
  const TextureHandle texture = Upload(path, options, std::move(decoded));
  // The decoder's buffers and the image itself are free now; the GPU has its
  // copy. Left to the allocator they stay resident as long as the game runs.
  FreedMemory::ReturnToSystem();
  return texture;
}

TextureHandle RenderBackend::Upload(const std::string& path, const TextureOptions& options,
                                    std::optional<PixelImage> decoded) {
  if (Etc1Image::IsEtc1Path(path)) return UploadEtc1(path, options);
  std::string why;
  std::optional<PixelImage> image = decoded ? std::move(decoded) : PixelImage::LoadRgba(path, &why);
  TextureOptions used = options;
  if (!image) return Checker(path, why, options);
  if (used.flipY) image->FlipRows();  // its mips too, or drops them where a flip breaks them
  used.flipY = false;
  const int leftOut = LevelsToLeaveOut(image->Width(), image->Height(), used);
  if (leftOut == 0)
    return Create(image->Width(), image->Height(), TextureFormat::Rgba8, image->Pixels(), image->Mips(), used);
  if (image->Mips().size() < static_cast<size_t>(leftOut)) image->BuildMips();
  const std::vector<std::vector<uint8_t>>& mips = image->Mips();
  const glm::ivec2 top = MipChain::LevelSize(image->Width(), image->Height(), static_cast<size_t>(leftOut));
  const TextureHandle texture = Create(top.x, top.y, TextureFormat::Rgba8, mips[size_t(leftOut) - 1],
                                       std::span(mips).subspan(static_cast<size_t>(leftOut)), used);
  if (texture.id) textures_[texture.id - 1].levelsLeftOut = leftOut;
  return texture;
}

int RenderBackend::LevelsToLeaveOut(int width, int height, const TextureOptions& options) const {
  if (!options.mipmaps) return 0;
  int levels = levelsLeftOut_;
  while (levels > 0 && std::min(width, height) >> levels < kMinTopLevel) --levels;
  return levels;
}

// Turns a failed load into a texture that can still be drawn, so the caller gets a usable handle
// and the log holds the reason. Filtering and mipmaps are switched off to keep the cells sharp,
// while the caller's other options stay as given.
TextureHandle RenderBackend::Checker(const std::string& path, const std::string& why, TextureOptions options) {
  Log::Warning("texture: cannot load " + path + " (" + why + "); drawing a checker instead");
  const PixelImage checker = PixelImage::Checker();
  options.linear = false;
  options.mipmaps = false;
  return Create(checker.Width(), checker.Height(), TextureFormat::Rgba8, checker.Pixels(), {}, options);
}

TextureHandle RenderBackend::UploadEtc1(const std::string& path, const TextureOptions& options) {
  std::string why;
  std::optional<Etc1Image> image = Etc1Image::Load(path, &why);
  if (!image) return Checker(path, why, options);
  // The file is already in upload order.
  TextureOptions used = options;
  used.flipY = false;
  const std::vector<std::vector<uint8_t>>& levels = image->Levels();
  const size_t first =
      std::min(static_cast<size_t>(LevelsToLeaveOut(image->Width(), image->Height(), used)), levels.size() - 1);
  const glm::ivec2 top = MipChain::LevelSize(image->Width(), image->Height(), first);
  TextureHandle texture;
  if (SamplesEtc1()) {
    texture = Create(top.x, top.y, TextureFormat::Etc1, levels[first], std::span(levels).subspan(first + 1), used);
  } else {
    std::vector<std::vector<uint8_t>> decoded;
    for (size_t level = first; level < levels.size(); ++level) decoded.push_back(image->DecodeLevel(level));
    texture = Create(top.x, top.y, TextureFormat::Rgba8, decoded[0], std::span(decoded).subspan(1), used);
  }
  if (texture.id) textures_[texture.id - 1].levelsLeftOut = static_cast<int>(first);
  return texture;
}

TextureHandle RenderBackend::CreateTexture(int width, int height, TextureFormat format, std::span<const uint8_t> pixels,
                                           const TextureOptions& options) {
  return Create(width, height, format, pixels, {}, options);
}

// The common end of texture creation. A refused request logs an error and returns a null handle
// without taking a slot in textures_.
TextureHandle RenderBackend::Create(int width, int height, TextureFormat format, std::span<const uint8_t> pixels,
                                    std::span<const std::vector<uint8_t>> mips, const TextureOptions& options) {
  if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize) {
    Log::Error("texture: invalid size " + std::to_string(width) + "x" + std::to_string(height));
    return {};
  }
  const size_t expected = TextureBytes(format, width, height);
  // Empty pixels are allowed and mean a texture without initial contents, to be filled through
  // UpdateTexture. Otherwise the count must match exactly: a 4x2 RGBA image needs 32 bytes.
  if (!pixels.empty() && pixels.size() != expected) {
    Log::Error("texture: " + std::to_string(pixels.size()) + " bytes given for " + std::to_string(width) + "x" +
               std::to_string(height) + " (" + std::to_string(expected) + " expected)");
    return {};
  }
  if (format == TextureFormat::Etc1 && (pixels.empty() || options.flipY)) {
    // Blocks cannot be flipped by rows, and a blank one could never be filled.
    Log::Error("texture: an ETC1 texture needs its blocks, in upload order");
    return {};
  }
  TextureInfo info{true, width, height, format, options};
  textures_.push_back(info);
  // Taken after the push, so the first texture gets id 1 and 0 stays free for the null handle.
  const auto id = static_cast<uint32_t>(textures_.size());
  if (options.flipY && !pixels.empty()) {
    const std::vector<uint8_t> flipped = FlipRows(pixels, static_cast<size_t>(width) * BytesPerPixel(format));
    // The flipped copy dies at the end of this branch, so UploadTexture must be done with the
    // bytes when it returns. No mips are passed, since they would still be in the old row order.
    UploadTexture(id, info, flipped, {});
  } else {
    UploadTexture(id, info, pixels, options.mipmaps ? mips : std::span<const std::vector<uint8_t>>{});
  }
  return {id};
}

bool RenderBackend::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                                  std::span<const uint8_t> pixels) {
  const TextureInfo* info = FindTexture(texture);
  if (!info) {
    Log::Error("texture: update of a texture that does not exist");
    return false;
  }
  if (info->format == TextureFormat::Etc1) {
    Log::Error("texture: an ETC1 texture cannot be updated in place");
    return false;
  }
  // Safe to ask for now that ETC1 has been turned away.
  const int bpp = BytesPerPixel(info->format);
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > info->width || y + height > info->height ||
      pixels.size() != static_cast<size_t>(width) * height * bpp) {
    Log::Error("texture: update region " + std::to_string(width) + "x" + std::to_string(height) + " at " +
               std::to_string(x) + "," + std::to_string(y) + " does not fit " + std::to_string(info->width) + "x" +
               std::to_string(info->height) + " or its pixel count is wrong");
    return false;
  }
  if (info->options.flipY) {
    const std::vector<uint8_t> flipped = FlipRows(pixels, static_cast<size_t>(width) * bpp);
    // Both the rows and the position are mirrored: in a texture 256 high, a region of 16 rows at y
    // = 0 lands at 256 - 0 - 16 = 240.
    UploadTextureRegion(texture.id, *info, x, info->height - y - height, width, height, flipped);
  } else {
    UploadTextureRegion(texture.id, *info, x, y, width, height, pixels);
  }
  return true;
}

void RenderBackend::DestroyTexture(TextureHandle texture) {
  // A null, unknown or already destroyed handle ends here, so destroying twice releases the device
  // texture once.
  if (!FindTexture(texture)) return;
  textures_[texture.id - 1].alive = false;
  ReleaseTexture(texture.id);
}

glm::ivec2 RenderBackend::TextureSize(TextureHandle texture) const {
  const TextureInfo* info = FindTexture(texture);
  return info ? glm::ivec2(info->width, info->height) : glm::ivec2(0);
}

int RenderBackend::LevelsLeftOut(TextureHandle texture) const {
  const TextureInfo* info = FindTexture(texture);
  return info ? info->levelsLeftOut : 0;
}

// Null for id 0, an id never handed out, or a destroyed texture. The pointer leads into textures_,
// so do not keep it across the creation of another texture.
const RenderBackend::TextureInfo* RenderBackend::FindTexture(TextureHandle handle) const {
  if (handle.id == 0 || handle.id > textures_.size()) return nullptr;
  const TextureInfo& info = textures_[handle.id - 1];
  return info.alive ? &info : nullptr;
}

MeshHandle RenderBackend::CreateMesh(const MeshData& mesh) {
  // Must come first: it refuses a mesh without vertices, and positions[0] is read below.
  if (std::string problem = mesh.Problem(); !problem.empty()) {
    Log::Error("mesh: " + problem);
    return {};
  }
  MeshInfo info;
  info.alive = true;
  info.indexCount = static_cast<uint32_t>(mesh.indices.size());
  glm::vec3 lo = mesh.positions[0], hi = mesh.positions[0];
  for (const glm::vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The bounding sphere is centred on the bounding box and reaches its corners: a unit box gets
  // radius 0.866, half of its diagonal. It covers the base shape without any blend.
  info.boundsCentre = (lo + hi) * 0.5f;
  info.boundsRadius = glm::length(hi - lo) * 0.5f;
  // The furthest any vertex moves at blend weight 1. At weight 50, a largest delta of 0.008 moves
  // a vertex by at most 0.4 from its base position.
  for (const glm::vec3& d : mesh.positionDeltas) info.maxDeltaLength = std::max(info.maxDeltaLength, glm::length(d));
  info.uvCellSize = mesh.uvCellSize;
  info.bottom = lo.y;
  meshes_.push_back(info);
  const auto id = static_cast<uint32_t>(meshes_.size());
  UploadMesh(id, mesh);
  return {id};
}

bool RenderBackend::SetLowDetail(MeshHandle mesh, MeshHandle simpler, float belowPixels) {
  auto alive = [&](MeshHandle h) { return h.id != 0 && h.id <= meshes_.size() && meshes_[h.id - 1].alive; };
  // Written as a negated comparison so that NaN is refused along with negative sizes.
  if (!alive(mesh) || !alive(simpler) || mesh == simpler || !(belowPixels >= 0.0f)) {
    Log::Error("mesh: a low-detail mesh needs two different live meshes and a size");
    return false;
  }
  meshes_[mesh.id - 1].lowDetail = simpler;
  meshes_[mesh.id - 1].lowDetailBelowPixels = belowPixels;
  return true;
}

void RenderBackend::DestroyMesh(MeshHandle mesh) {
  // The same guard as for textures: a null, unknown or dead handle does nothing.
  if (mesh.id == 0 || mesh.id > meshes_.size() || !meshes_[mesh.id - 1].alive) return;
  meshes_[mesh.id - 1].alive = false;
  ReleaseMesh(mesh.id);
}

void RenderBackend::Render(const RenderFrame& frame, FrameChange change) {
  // Batching comes before Draw and reads the mesh records, so meshes must be created before a
  // frame that uses them.
  const BatchedFrame& batches = batcher_.Build(frame, meshes_);
  Draw(frame, batches, change);
}

bool RenderBackend::SavePng(const std::string& path) {
  const PixelImage image = ReadPixels();
  // A backend that reads back no pixels, such as the headless one, fails here before any file is
  // written.
  if (image.Empty()) {
    Log::Error("render: cannot save the screenshot: the frame could not be read back");
    return false;
  }
  std::string why;
  if (!image.SavePng(path, &why)) {
    Log::Error("render: cannot save the screenshot: " + why);
    return false;
  }
  return true;
}

}  // namespace engine
