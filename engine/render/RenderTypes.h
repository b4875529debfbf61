#pragma once
// Small value types shared by every render backend: resource handles, texture
// options and the per-frame statistics. The backend that issued a handle owns
// the resource behind it.
#include <cstdint>

namespace engine {

// 0 names nothing: meshes with it are skipped, textures with it draw white.
struct TextureHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(TextureHandle, TextureHandle) = default;
};

struct MeshHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(MeshHandle, MeshHandle) = default;
};

// Etc1: 4x4 blocks of 8 bytes (Etc1Image); the others tightly packed pixels.
enum class TextureFormat : uint8_t { Rgba8, R8, Etc1 };

struct TextureOptions {
  bool repeat = false;  // wrap instead of clamping (tiled lines, tiled floors)
  bool mipmaps = true;
  bool linear = true;  // false: nearest texel, for pixel art and test probes
  bool flipY = true;   // pixels arrive top row first; v = 0 becomes the bottom row
};

struct FrameStats {
  int drawCalls = 0;
  int instances = 0;         // mesh instances drawn in the main pass
  int64_t triangles = 0;     // every pass, shadow included
  int skippedInstances = 0;  // instances naming no live mesh
};

}  // namespace engine
