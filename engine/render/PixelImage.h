#pragma once
// An 8-bit image in memory, top row first, with PNG reading and writing. The
// PixelImage owns its pixels.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

namespace engine {

class PixelImage {
 public:
  PixelImage() = default;
  PixelImage(int width, int height, int channels);  // zero-filled

  static constexpr std::size_t kMaxFileBytes = 32u << 20;
  static constexpr int kMaxSide = 8192;
  // The most pixels one texture may decode to (64 MiB as RGBA), for PNG and
  // ETC1 alike: sixteen times the largest the game ships (1024 x 1024).
  static constexpr std::size_t kMaxPixels = std::size_t(4096) * 4096;

  // Reads an 8-bit PNG (grey, grey and alpha, RGB, RGBA or palette),
  // converted to RGBA; nullopt when the file is missing, not a regular file,
  // over kMaxFileBytes or refused by DecodePng (the caller decides what to log).
  static std::optional<PixelImage> LoadRgba(const std::string& path, std::string* why = nullptr);
  // The same from bytes in memory. The header is checked before anything is
  // allocated: anything but an 8-bit PNG, an empty image, more than kMaxSide
  // a side or kMaxPixels in all is refused; then a damaged or short file.
  static std::optional<PixelImage> DecodePng(std::string_view bytes, std::string* why = nullptr);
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
