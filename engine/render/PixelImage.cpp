#include "engine/render/PixelImage.h"

#include <spng.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "engine/render/MipChain.h"
#include "engine/services/FileSystem.h"

namespace engine {
namespace {
constexpr int kCheckerSize = 64;
constexpr int kCheckerCell = 8;

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kHeaderBytes = 8 + 8 + 13 + 4;  // signature, then IHDR's length, type, fields and CRC
// Text, colour profiles and the like are read and dropped; a file full of them is refused.
constexpr std::size_t kMaxAncillaryBytes = 1u << 20;

uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// What a file that is not a PNG seems to be, for the log line.
std::string LooksLike(std::string_view bytes) {
  const struct {
    std::string_view magic;
    const char* kind;
  } kinds[] = {{"\xff\xd8\xff", "a JPEG"},  {"GIF8", "a GIF"},           {"8BPS", "a PSD"}, {"BM", "a BMP"},
               {"ETC1", "an ETC1 texture"}, {"\x89PNG", "a damaged PNG"}};
  for (const auto& k : kinds)
    if (bytes.substr(0, k.magic.size()) == k.magic) return std::string(" (it looks like ") + k.kind + ")";
  return "";
}
}  // namespace

PixelImage::PixelImage(int width, int height, int channels)
    : width_(width), height_(height), channels_(channels), pixels_(static_cast<size_t>(width) * height * channels, 0) {}

std::optional<PixelImage> PixelImage::LoadRgba(const std::string& path, std::string* why) {
  std::string reason;
  std::optional<std::string> file = FileSystem::ReadWholeFile(path, kMaxFileBytes, &reason);
  if (!file) {
    if (why) *why = reason.empty() ? "no such file" : reason;
    return std::nullopt;
  }
  return DecodePng(*file, why);
}

std::optional<PixelImage> PixelImage::DecodePng(std::string_view bytes, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<PixelImage> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // The header is ours to judge: a decoder is only given a file the game could have shipped.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), b))
    return fail("not a PNG" + LooksLike(bytes));
  if (bytes.size() < kHeaderBytes) return fail("ends inside the PNG header");
  if (BigEndian32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) return fail("the PNG does not start with IHDR");
  const uint32_t width = BigEndian32(b + 16), height = BigEndian32(b + 20);
  const int depth = b[24], colourType = b[25];
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width == 0 || height == 0) return fail(size + " has no pixels");
  if (width > uint32_t(kMaxSide) || height > uint32_t(kMaxSide))
    return fail(size + " is larger than " + std::to_string(kMaxSide) + " pixels a side");
  if (std::size_t(width) * height > kMaxPixels)
    return fail(size + " is more than the " + std::to_string(kMaxPixels) + " pixels a texture may have");
  if (depth != 8) return fail(std::to_string(depth) + "-bit PNG (textures are 8-bit)");
  if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 && colourType != 6)
    return fail("PNG colour type " + std::to_string(colourType));
  if (b[26] != 0 || b[27] != 0 || b[28] > 1) return fail("unknown PNG compression, filter or interlace method");

  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  if (!ctx) return fail("out of memory");
  spng_set_image_limits(ctx.get(), uint32_t(kMaxSide), uint32_t(kMaxSide));
  spng_set_chunk_limits(ctx.get(), bytes.size(), kMaxAncillaryBytes);
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  std::size_t decodedBytes = 0;
  if (const int e = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decodedBytes)) return fail(spng_strerror(e));
  PixelImage image(int(width), int(height), 4);
  if (decodedBytes != image.pixels_.size()) return fail("the PNG decoder disagrees about " + size);
  // Rows are inflated straight into the image: a stream that inflates to more stops at the last row.
  if (const int e =
          spng_decode_image(ctx.get(), image.pixels_.data(), image.pixels_.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
    return fail(spng_strerror(e));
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
