// Textures read from disk: only bounded regular files holding an 8-bit PNG,
// judged by its header before any pixel is decoded.
#include "engine/render/PixelImage.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

namespace {

void PutU32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

std::uint32_t Crc(std::string_view bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string Chunk(std::string_view type, std::string_view data) {
  std::string out;
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type) + std::string(data);
  out += body;
  PutU32(out, Crc(body));
  return out;
}

// A zlib stream of stored blocks: any bytes, with no compressor in the test.
std::string Zlib(std::string_view raw) {
  std::string out = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (const char c : raw) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    out += static_cast<char>(at + n == raw.size() ? 1 : 0);
    out += static_cast<char>(n & 0xff);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xff);
    out += static_cast<char>((~n >> 8) & 0xff);
    out.append(raw.substr(at, n));
    at += n;
  } while (at < raw.size());
  PutU32(out, b << 16 | a);
  return out;
}

struct Png {
  std::uint32_t width = 1, height = 1;
  int depth = 8, colourType = 6, interlace = 0;
  std::string scanlines;  // each row led by its filter byte
  std::string before;     // chunks between IHDR and IDAT

  std::string Bytes() const {
    std::string ihdr;
    PutU32(ihdr, width);
    PutU32(ihdr, height);
    ihdr += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, static_cast<char>(interlace)};
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", ihdr) + before + Chunk("IDAT", Zlib(scanlines)) + Chunk("IEND", "");
  }
};

Png Sized(std::uint32_t width, std::uint32_t height, int depth = 8, int colourType = 6) {
  Png png;
  png.width = width;
  png.height = height;
  png.depth = depth;
  png.colourType = colourType;
  return png;
}

// An 8 x 8 JPEG from stb_image_write: what a designer's export might be.
std::string Jpeg() {
  std::vector<unsigned char> pixels(8 * 8 * 3, 128);
  std::string out;
  stbi_write_jpg_to_func(
      [](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), size_t(n)); }, &out, 8,
      8, 3, pixels.data(), 90);
  return out;
}

// The same with every Huffman table's code counts over-full, as a fuzzer made them.
std::string JpegWithBadHuffman() {
  std::string jpeg = Jpeg();
  for (size_t at = jpeg.find("\xff\xc4"); at != std::string::npos; at = jpeg.find("\xff\xc4", at + 2))
    for (size_t i = at + 5; i < at + 21 && i < jpeg.size(); ++i) jpeg[i] = '\xff';
  return jpeg;
}

// A Photoshop header for an image 0 pixels wide.
std::string ZeroWidthPsd() {
  std::string psd = "8BPS";
  psd += std::string("\x00\x01", 2) + std::string(6, '\0') + std::string("\x00\x03", 2);
  PutU32(psd, 4);  // height
  PutU32(psd, 0);  // width
  psd += std::string("\x00\x08\x00\x03", 4) + std::string(12, '\0') + std::string(4, '\0');
  return psd;
}

// A 1 x 1 GIF89a.
std::string Gif() {
  static const char kGif[] =
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,"
      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
  return std::string(kGif, sizeof kGif - 1);
}

Png Rgba(std::uint32_t w, std::uint32_t h) {
  Png png = Sized(w, h);
  for (std::uint32_t y = 0; y < h; ++y) {
    png.scanlines += '\0';
    for (std::uint32_t x = 0; x < w; ++x) png.scanlines += {char(x), char(y), char(x + y), '\xff'};
  }
  return png;
}

TEST(PixelImage, LoadRefusesWhatCannotBeATextureAndSaysWhy) {
  services_test::TempDir dir;
  Png grey16 = Sized(4, 4, 16, 0);
  for (int y = 0; y < 4; ++y) grey16.scanlines += '\0' + std::string(8, '\x40');
  Png zeroWide = Rgba(1, 4);
  zeroWide.width = 0;
  Png tooTall = Rgba(1, 1);  // headers that would cost gigabytes, over a few bytes of data
  tooTall.height = 16000;
  Png overBudget = Rgba(1, 1);
  overBudget.width = overBudget.height = 8192;
  Png justOver = Rgba(1, 1);
  justOver.width = 4097;
  justOver.height = 4096;
  Png grey2 = Sized(4, 4, 2, 0);
  grey2.scanlines = std::string(8, '\0');
  const std::string good = Rgba(64, 64).Bytes();
  std::string badCrc = good;
  badCrc[29] ^= 1;  // the IHDR's CRC
  std::string cutIdat = good.substr(0, good.size() / 2);

  services_test::WriteBytes(dir.File("grey16.png"), grey16.Bytes());
  services_test::WriteBytes(dir.File("grey2.png"), grey2.Bytes());
  services_test::WriteBytes(dir.File("jpeg.png"), Jpeg());
  services_test::WriteBytes(dir.File("huffman.png"), JpegWithBadHuffman());
  services_test::WriteBytes(dir.File("psd.png"), ZeroWidthPsd());
  services_test::WriteBytes(dir.File("gif.png"), Gif());
  services_test::WriteBytes(dir.File("zerowide.png"), zeroWide.Bytes());
  services_test::WriteBytes(dir.File("tall.png"), tooTall.Bytes());
  services_test::WriteBytes(dir.File("8192.png"), overBudget.Bytes());
  services_test::WriteBytes(dir.File("4097.png"), justOver.Bytes());
  services_test::WriteBytes(dir.File("header.png"), good.substr(0, 20));
  services_test::WriteBytes(dir.File("cut.png"), cutIdat);
  services_test::WriteBytes(dir.File("crc.png"), badCrc);
  services_test::WriteBytes(dir.File("empty.png"), "");
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.png"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {
      {"grey16.png", "16-bit PNG"},
      {"grey2.png", "2-bit PNG"},
      {"jpeg.png", "not a PNG (it looks like a JPEG)"},
      {"huffman.png", "not a PNG (it looks like a JPEG)"},
      {"psd.png", "not a PNG (it looks like a PSD)"},
      {"gif.png", "not a PNG (it looks like a GIF)"},
      {"zerowide.png", "0x4 has no pixels"},
      {"tall.png", "larger than 8192 pixels a side"},
      {"8192.png", "8192x8192 is more than the 16777216 pixels"},
      {"4097.png", "4097x4096 is more than the 16777216 pixels"},
      {"header.png", "ends inside the PNG header"},
      {"cut.png", "end of stream"},
      {"crc.png", "checksum"},
      {"empty.png", "not a PNG"},
      {"zero.png", "not a regular file"},
      {"fifo.png", "not a regular file"},
      {"", "folder"},
      {"missing.png", "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(engine::PixelImage::LoadRgba(*c.name ? dir.File(c.name) : dir.Path(), &why).has_value());
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_FALSE(why.empty());
  }
}

// Every 8-bit layout a texture may be saved in reads as the same RGBA.
TEST(PixelImage, DecodesEachEightBitLayoutToRgba) {
  std::string paletteChunks = Chunk("PLTE", "\x09\x08\x07\xf0\xe0\xd0") + Chunk("tRNS", std::string("\x64", 1));
  const struct {
    const char* name;
    Png png;
    std::array<std::uint8_t, 8> rgba;  // two pixels
  } cases[] = {
      {"grey", {2, 1, 8, 0, 0, std::string("\0\x0a\xc8", 3), ""}, {10, 10, 10, 255, 200, 200, 200, 255}},
      {"grey and alpha",
       {2, 1, 8, 4, 0, std::string("\0\x0a\x14\xc8\xff", 5), ""},
       {10, 10, 10, 20, 200, 200, 200, 255}},
      {"rgb", {2, 1, 8, 2, 0, std::string("\0\x01\x02\x03\x04\x05\x06", 7), ""}, {1, 2, 3, 255, 4, 5, 6, 255}},
      {"palette with transparency",
       {2, 1, 8, 3, 0, std::string("\0\x00\x01", 3), paletteChunks},
       {9, 8, 7, 100, 240, 224, 208, 255}},
      {"rgba, sub-filtered",
       {2, 1, 8, 6, 0, std::string("\x01\x01\x02\x03\x04\x01\x01\x01\x01", 9), ""},
       {1, 2, 3, 4, 2, 3, 4, 5}},
      // Two pixels across, interlaced: pass 1 holds the first, pass 6 the second.
      {"rgba, interlaced",
       {2, 1, 8, 6, 1, std::string("\0\x01\x02\x03\x04\0\x05\x06\x07\x08", 10), ""},
       {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const std::optional<engine::PixelImage> image = engine::PixelImage::DecodePng(c.png.Bytes(), &why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->Width(), 2);
    EXPECT_EQ(image->Height(), 1);
    EXPECT_EQ(image->Channels(), 4);
    EXPECT_EQ(image->Pixels(), std::vector<std::uint8_t>(c.rgba.begin(), c.rgba.end()));
  }
}

TEST(PixelImage, ReadsBackWhatItSaves) {
  services_test::TempDir dir;
  engine::PixelImage small(3, 2, 4);
  for (size_t i = 0; i < small.Pixels().size(); ++i) small.Pixels()[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(small.SavePng(dir.File("small.png")));
  auto loaded = engine::PixelImage::LoadRgba(dir.File("small.png"));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->Width(), 3);
  EXPECT_EQ(loaded->Height(), 2);
  EXPECT_EQ(loaded->Pixels(), small.Pixels());
}

// The textures the build paints read exactly as stb_image, the decoder they
// were first drawn with, reads them.
TEST(PixelImage, ShippedTexturesDecodeAsBefore) {
  const std::string folder = std::string(CUBEFLOOD_BINARY_DIR) + "/assets/Textures";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = services_test::ReadBytes(entry.path().string());
    int w = 0, h = 0, n = 0;
    stbi_uc* reference =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    ASSERT_NE(reference, nullptr);
    const std::vector<std::uint8_t> expected(reference, reference + size_t(w) * size_t(h) * 4);
    stbi_image_free(reference);
    std::string why;
    const std::optional<engine::PixelImage> image = engine::PixelImage::LoadRgba(entry.path().string(), &why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->Width(), w);
    EXPECT_EQ(image->Height(), h);
    EXPECT_TRUE(image->Pixels() == expected);
    ++checked;
  }
  EXPECT_GE(checked, 3);  // UiAtlas, SplashAtlas, GuideLine
}

class PixelImageFallback : public services_test::QuietLog {};

// A refused texture is drawn as the checker, and the log names the file.
TEST_F(PixelImageFallback, ARefusedTextureDrawsTheCheckerAndNamesTheFile) {
  services_test::TempDir dir;
  Png grey16 = Sized(4, 4, 16, 0);
  for (int y = 0; y < 4; ++y) grey16.scanlines += '\0' + std::string(8, '\x40');
  services_test::WriteBytes(dir.File("UiAtlas.png"), grey16.Bytes());
  engine::HeadlessRenderBackend backend;
  const engine::TextureHandle texture = backend.LoadTexture(dir.File("UiAtlas.png"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(backend.TextureSize(texture), glm::ivec2(64, 64));
  const std::vector<std::string> lines = services_test::LogLinesWith("UiAtlas.png");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("16-bit PNG"), std::string::npos) << lines[0];
}

}  // namespace
