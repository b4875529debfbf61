#pragma once
// An 8-bit image in memory, top row first, with PNG reading and writing. The
// PixelImage owns its pixels.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

namespace engine {

class PixelImage {
 public:
  PixelImage() = default;
  PixelImage(int width, int height, int channels);  // zero-filled

  static constexpr std::size_t kMaxFileBytes = 32u << 20;
  static constexpr int kMaxSide = 8192;

  // Decodes any file stb_image reads, converted to RGBA; nullopt when the
  // file is missing, unreadable, not a regular file, over kMaxFileBytes or
  // over kMaxSide pixels a side (the caller decides what to log).
  static std::optional<PixelImage> LoadRgba(const std::string& path, std::string* why = nullptr);
  // The magenta and black checker drawn in place of a texture that failed to load.
  static PixelImage Checker();

  // False (why set) when the file did not get every byte, as on a full disk.
  bool SavePng(const std::string& path, std::string* why = nullptr) const;
  void FlipRows();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Channels() const { return channels_; }
  bool Empty() const { return pixels_.empty(); }
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Pixel (x, y), y counted from the top; channels beyond the image read as 255.
  glm::u8vec4 At(int x, int y) const;

  // Its mipmap levels 1.. (see MipChain), made where it was decoded; empty
  // until BuildMips. FlipRows flips them too, or drops them where a flip
  // would make them wrong.
  void BuildMips();
  const std::vector<std::vector<uint8_t>>& Mips() const { return mips_; }

 private:
  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<std::vector<uint8_t>> mips_;
};

}  // namespace engine
