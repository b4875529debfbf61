// Textures read from disk: only bounded regular files, and never an image
// whose header claims more pixels than a texture may have.
#include "engine/render/PixelImage.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/services/TempDir.h"

namespace {

// A PNG signature and IHDR chunk for a w x h RGBA image, and no pixel data.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
  std::string png = "\x89PNG\r\n\x1a\n";
  auto u32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
  };
  u32(13);
  png += "IHDR";
  u32(w);
  u32(h);
  png += std::string("\x08\x06\x00\x00\x00", 5);
  u32(0);  // stb_image does not check the CRC
  return png;
}

TEST(PixelImage, LoadRefusesWhatCannotBeATextureAndSaysWhy) {
  services_test::TempDir dir;
  services_test::WriteBytes(dir.File("huge.png"), PngHeader(16000, 16000));
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.png"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {dir.File("huge.png"), "larger than 8192 pixels"},  // a 33-byte file asking for 1 GB
      {dir.File("zero.png"), "not a regular file"},
      {dir.File("fifo.png"), "not a regular file"},
      {dir.Path(), "folder"},
      {dir.File("missing.png"), "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    EXPECT_FALSE(engine::PixelImage::LoadRgba(c.path, &why).has_value());
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  const engine::PixelImage small(3, 2, 4);
  ASSERT_TRUE(small.SavePng(dir.File("small.png")));
  auto loaded = engine::PixelImage::LoadRgba(dir.File("small.png"));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->Width(), 3);
  EXPECT_EQ(loaded->Height(), 2);
}

}  // namespace
