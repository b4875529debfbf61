/*
 * Moves 8-bit images between files and memory: files are read whole and decoded by stb_image, and
 * PNGs are encoded in memory before being written. Pixels are tightly packed, so a row's stride is
 * width times channels throughout. The mip levels are derived from the pixels by BuildMips, and
 * FlipRows keeps the two in step.
 */
#include "engine/render/PixelImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/services/FileSystem.h"
#include "engine/render/MipChain.h"

namespace engine {
namespace {
constexpr int kCheckerSize = 64;
constexpr int kCheckerCell = 8;
}  // namespace

PixelImage::PixelImage(int width, int height, int channels)
    : width_(width), height_(height), channels_(channels),
      pixels_(static_cast<size_t>(width) * height * channels, 0) {}

std::optional<PixelImage> PixelImage::LoadRgba(const std::string& path, std::string* why) {
  std::string reason;
  // The size limit given here also keeps the length within the int that stb_image takes.
  std::optional<std::string> file = FileSystem::ReadWholeFile(path, kMaxFileBytes, &reason);
  if (!file) {
    if (why) *why = reason.empty() ? "no such file" : reason;
    return std::nullopt;
  }
  const auto* bytes = reinterpret_cast<const stbi_uc*>(file->data());
  const int length = static_cast<int>(file->size());
  // When the header cannot be parsed, the check below is skipped and the full decode supplies the
  // failure reason.
  int w = 0, h = 0, n = 0;
  // A small file can claim a huge image; refuse it before stb_image allocates.
  if (stbi_info_from_memory(bytes, length, &w, &h, &n) && (w > kMaxSide || h > kMaxSide)) {
    if (why) *why = std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(kMaxSide) +
                    " pixels a side";
    return std::nullopt;
  }
  // The final 4 forces RGBA output. n still receives the file's own channel count, so the image is
  // built with 4 and not n.
  stbi_uc* data = stbi_load_from_memory(bytes, length, &w, &h, &n, 4);
  if (!data) {
    if (why) *why = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    return std::nullopt;
  }
  PixelImage image(w, h, 4);
  std::memcpy(image.pixels_.data(), data, image.pixels_.size());
  stbi_image_free(data);
  return image;
}

PixelImage PixelImage::Checker() {
  PixelImage image(kCheckerSize, kCheckerSize, 4);
  for (int y = 0; y < kCheckerSize; ++y) {
    for (int x = 0; x < kCheckerSize; ++x) {
      // Cells alternate by the parity of column plus row: pixel (0, 0) is magenta, (8, 0) black
      // and (8, 8) magenta again.
      const bool magenta = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
      uint8_t* p = &image.pixels_[(static_cast<size_t>(y) * kCheckerSize + x) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return image;
}

bool PixelImage::SavePng(const std::string& path, std::string* why) const {
  if (Empty()) {
    if (why) *why = "the image is empty";
    return false;
  }
  // Encoded in memory and written in one checked step: stb's own file writer
  // does not report a full disk.
  std::string png;
  // stb may deliver the PNG in several pieces, so each call appends to the string passed as
  // context.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width_, height_, channels_, pixels_.data(), width_ * channels_)) {
    if (why) *why = "the PNG could not be encoded";
    return false;
  }
  return FileSystem::WriteWholeFile(path, png, why);
}

// The levels are a snapshot: after a change made through Pixels(), call this again or they still
// show the old image.
void PixelImage::BuildMips() { mips_ = MipChain::Build(pixels_, width_, height_, channels_); }

void PixelImage::FlipRows() {
  // Checked with the full height before anything is swapped. Dropped levels leave Mips() empty,
  // and the base image is flipped all the same.
  if (!mips_.empty() && !MipChain::SurvivesRowFlip(height_)) mips_.clear();
  for (size_t level = 0, w = size_t(width_), h = size_t(height_); level < mips_.size(); ++level) {
    // Halved before use because mips_[0] is already level 1. This must match the sizes
    // MipChain::Build gives its levels.
    w = std::max<size_t>(1, w / 2);
    h = std::max<size_t>(1, h / 2);
    const size_t stride = w * size_t(channels_);
    std::vector<uint8_t>& m = mips_[level];
    for (size_t y = 0; y < h / 2; ++y)
      std::swap_ranges(m.begin() + std::ptrdiff_t(y * stride), m.begin() + std::ptrdiff_t((y + 1) * stride),
                       m.begin() + std::ptrdiff_t((h - 1 - y) * stride));
  }
  const size_t stride = static_cast<size_t>(width_) * channels_;
  std::vector<uint8_t> row(stride);
  // Rows swap in pairs from the outside in: with 5 rows, 0 and 4 then 1 and 3, while the middle
  // row stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = &pixels_[y * stride];
    uint8_t* b = &pixels_[(height_ - 1 - y) * stride];
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

glm::u8vec4 PixelImage::At(int x, int y) const {
  // Outside the image the result is all zeros, alpha included. Inside, a one-channel pixel of 40
  // reads as (40, 255, 255, 255).
  glm::u8vec4 out(255);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * channels_];
  for (int c = 0; c < std::min(channels_, 4); ++c) out[c] = p[c];
  return out;
}

}  // namespace engine
