#pragma once
// An opaque texture with its whole mip chain in ETC1, the 4-bit-per-pixel
// block format every OpenGL ES 3 device samples natively (as ETC2, which
// reads ETC1 blocks unchanged): an eighth of the memory of RGBA8. Encoded at
// build time; a device without it gets the levels decoded here.
//
// File (.etc1, little-endian): "ETC1", version 1, width, height, level count
// (u32 each), then each level's blocks, largest first, rows of 4x4 blocks in
// upload order (the first row is the texture's v = 0).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Etc1Image {
 public:
  static constexpr std::string_view kExtension = ".etc1";
  static constexpr int kMaxSide = 8192;
  using Block = std::array<uint8_t, 8>;

  static bool IsEtc1Path(std::string_view path);
  // Bytes of one level of width x height: 8 per 4x4 block, partial blocks whole.
  static size_t LevelBytes(int width, int height);

  // Encodes RGBA8 levels (level 0 first, each tightly packed, rows in upload
  // order); alpha is ignored. Levels halve down from width x height; the
  // chain stops at the first level of the wrong size.
  static Etc1Image Encode(int width, int height, std::span<const std::vector<uint8_t>> rgbaLevels);
  // Nullopt, with why, when the file is missing, short, oversized or not this
  // format. Sizes are checked against the header before anything is copied:
  // more than kMaxSide a side or PixelImage::kMaxPixels in all is refused.
  static std::optional<Etc1Image> Load(const std::string& path, std::string* why = nullptr);
  static std::optional<Etc1Image> Parse(std::string_view bytes, std::string* why = nullptr);
  bool Save(const std::string& path, std::string* why = nullptr) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::vector<uint8_t>>& Levels() const { return levels_; }
  // Level `level` as RGBA8 (alpha 255), for devices that cannot sample ETC1.
  std::vector<uint8_t> DecodeLevel(size_t level) const;

  // 16 RGBA pixels, row by row, to one block and back.
  static Block EncodeBlock(std::span<const uint8_t, 64> rgba);
  static void DecodeBlock(const Block& block, std::span<uint8_t, 64> rgba);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::vector<uint8_t>> levels_;
};

}  // namespace engine
