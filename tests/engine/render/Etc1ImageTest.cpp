#include "engine/render/Etc1Image.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

namespace {

constexpr int kSide = 16;  // a 4 x 4 grid of blocks, one pattern each

using Paint = std::function<std::array<int, 3>(int x, int y)>;

// The patterns a block must code well, with the worst channel error allowed:
// each needs a different mode or split, so a fault in one of them shows.
struct Pattern {
  const char* name;
  Paint paint;
  // Largest difference allowed in a single colour channel, in steps of the 0 to 255 range.
  int maxError;
};

const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = {
      {"flat palette blue",
       [](int, int) {
         return std::array{51, 170, 255};
       },
       5},
      {"flat dark",
       [](int, int) {
         return std::array{12, 9, 30};
       },
       5},
      {"left and right differ",
       [](int x, int) {
         return x < 2 ? std::array{235, 70, 70} : std::array{40, 200, 90};
       },
       12},
      {"top and bottom differ",
       [](int, int y) {
         return y < 2 ? std::array{250, 210, 60} : std::array{60, 20, 140};
       },
       12},
      {"soft gradient",
       [](int x, int y) {
         return std::array{100 + 6 * x, 120 + 5 * y, 140 + 3 * (x + y)};
       },
       10},
      {"light from the left",
       [](int x, int) {
         return std::array{80 + 8 * x, 82 + 8 * x, 90 + 8 * x};
       },
       10},
      {"light from above",
       [](int, int y) {
         return std::array{200 - 9 * y, 150 - 9 * y, 60 - 4 * y};
       },
       10},
  };
  return patterns;
}

std::vector<uint8_t> Block(const Paint& paint) {
  std::vector<uint8_t> rgba(64);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const auto c = paint(x, y);
      // Texels run row by row with four bytes each, so x = 1, y = 2 starts at byte (2 * 4 + 1) * 4
      // = 36.
      for (int i = 0; i < 3; ++i) rgba[size_t((y * 4 + x) * 4 + i)] = static_cast<uint8_t>(c[size_t(i)]);
      rgba[size_t((y * 4 + x) * 4 + 3)] = 255;
    }
  return rgba;
}

// Returns the largest single channel difference, not a sum, and skips each fourth byte, the alpha.
// The loop follows the length of a, so b must be at least as long.
int WorstError(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (i % 4 != 3) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

TEST(Etc1Image, EachPatternCodesCloseToItself) {
  for (const Pattern& p : Patterns()) {
    SCOPED_TRACE(p.name);
    const std::vector<uint8_t> pixels = Block(p.paint);
    const engine::Etc1Image::Block block =
        engine::Etc1Image::EncodeBlock(std::span<const uint8_t, 64>(pixels.data(), 64));
    std::vector<uint8_t> decoded(64);
    engine::Etc1Image::DecodeBlock(block, std::span<uint8_t, 64>(decoded.data(), 64));
    EXPECT_LE(WorstError(pixels, decoded), p.maxError);
    for (size_t i = 3; i < 64; i += 4) EXPECT_EQ(decoded[i], 255);
  }
}

// The patterns tiled into a 16 x 16 image (rows in upload order).
std::vector<uint8_t> PatternImage() {
  std::vector<uint8_t> image(kSide * kSide * 4);
  for (int by = 0; by < 4; ++by)
    for (int bx = 0; bx < 4; ++bx) {
      // Sixteen blocks share seven patterns, so the index wraps: blocks 7 and 14 repeat pattern 0,
      // and each pattern occurs at least twice.
      const Paint& paint = Patterns()[size_t(by * 4 + bx) % Patterns().size()].paint;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          const auto c = paint(x, y);
          // Turns block and texel coordinates into a byte offset in the whole image. For by = 1, y
          // = 2, bx = 3, x = 1 that is ((4 + 2) * 16 + 12 + 1) * 4 = 436.
          uint8_t* p = &image[size_t(((by * 4 + y) * kSide + bx * 4 + x) * 4)];
          for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(c[size_t(i)]);
          p[3] = 255;
        }
    }
  return image;
}

class Etc1OnTheDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl_.Open(kSide, kSide); }
  static void TearDownTestSuite() { gl_.Close(); }
  // SetUp runs before each test body, and GoogleTest does not enter the body after a skip or a
  // fatal failure raised here.
  void SetUp() override { REQUIRE_OFFSCREEN_GL(gl_); }
  // Static because the suite-wide set-up and tear-down have no fixture object to reach it through.
  static inline render_test::OffscreenGl gl_;
};

GLuint Shader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The device's own ETC2 decoder reads our blocks texel for texel as ours
// does: phones sample the file as it is, so any disagreement in the bit
// layout would show only there.
TEST_F(Etc1OnTheDevice, SamplesTheBlocksAsTheDecoderReadsThem) {
  const std::vector<uint8_t> painted = PatternImage();
  const engine::Etc1Image image = engine::Etc1Image::Encode(kSide, kSide, {{painted}});
  // Both modes and both splits occur, or the comparison proves less than it seems.
  std::array<bool, 4> seen{};
  for (size_t b = 0; b < image.Levels()[0].size(); b += 8) seen[image.Levels()[0][b + 3] & 3u] = true;
  EXPECT_EQ(seen, (std::array<bool, 4>{true, true, true, true}));

  GLuint texture = 0, target = 0, framebuffer = 0, vao = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_COMPRESSED_RGB8_ETC2, kSide, kSide);
  glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSide, kSide, GL_COMPRESSED_RGB8_ETC2,
                            GLsizei(image.Levels()[0].size()), image.Levels()[0].data());
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kSide, kSide);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  const GLuint program = glCreateProgram();
  glAttachShader(program, Shader(GL_VERTEX_SHADER,
                                 "#version 300 es\nvoid main() {"
                                 " gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0,"
                                 " gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0); }\n"));
  glAttachShader(program, Shader(GL_FRAGMENT_SHADER,
                                 "#version 300 es\nprecision highp float;\n"
                                 "uniform sampler2D u_blocks; out vec4 o;\n"
                                 "void main() { o = texelFetch(u_blocks, ivec2(gl_FragCoord.xy), 0); }\n"));
  glLinkProgram(program);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glViewport(0, 0, kSide, kSide);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  std::vector<uint8_t> sampled(kSide * kSide * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, sampled.data());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  glDeleteFramebuffers(1, &framebuffer);
  GLuint textures[] = {texture, target};
  glDeleteTextures(2, textures);

  EXPECT_EQ(sampled, image.DecodeLevel(0));
}

class Etc1File : public services_test::QuietLog {
 protected:
  services_test::TempDir dir_;

  // 8 x 4 with its mips 4 x 2, 2 x 1 and 1 x 1: one block each below the first.
  engine::Etc1Image Small() {
    std::vector<std::vector<uint8_t>> levels = {std::vector<uint8_t>(8 * 4 * 4, 200),
                                                std::vector<uint8_t>(4 * 2 * 4, 150),
                                                std::vector<uint8_t>(2 * 1 * 4, 100), std::vector<uint8_t>(4, 50)};
    return engine::Etc1Image::Encode(8, 4, levels);
  }
};

TEST_F(Etc1File, KeepsEveryLevelThroughSaveAndLoad) {
  const engine::Etc1Image image = Small();
  ASSERT_TRUE(image.Save(dir_.File("small.etc1")));
  std::string why;
  const std::optional<engine::Etc1Image> loaded = engine::Etc1Image::Load(dir_.File("small.etc1"), &why);
  ASSERT_TRUE(loaded) << why;
  EXPECT_EQ(loaded->Width(), 8);
  EXPECT_EQ(loaded->Height(), 4);
  EXPECT_EQ(loaded->Levels(), image.Levels());
  // The 2 x 1 level still occupies a whole 4 x 4 block, but decoding must crop it to its 2 texels,
  // 8 bytes.
  EXPECT_EQ(loaded->DecodeLevel(2).size(), size_t(2 * 1 * 4));
  EXPECT_NEAR(loaded->DecodeLevel(3)[0], 50, 5);
}

TEST_F(Etc1File, EndsTheChainAtALevelOfTheWrongSize) {
  // Level 1 should hold 4 * 2 * 4 = 32 bytes but has 3. Level 2 has the right size and is dropped
  // all the same, since a chain cannot continue past a gap.
  const std::vector<std::vector<uint8_t>> levels = {std::vector<uint8_t>(8 * 4 * 4, 200), std::vector<uint8_t>(3, 150),
                                                    std::vector<uint8_t>(2 * 1 * 4, 100)};
  EXPECT_EQ(engine::Etc1Image::Encode(8, 4, levels).Levels().size(), 1u);
}

TEST_F(Etc1File, RefusesBrokenFilesAndSaysWhy) {
  ASSERT_TRUE(Small().Save(dir_.File("good.etc1")));
  const std::string good = services_test::ReadBytes(dir_.File("good.etc1"));
  auto withU32 = [&](size_t at, uint32_t v, std::string s = {}) {
    if (s.empty()) s = good;
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = static_cast<char>(v >> (8 * i));
    return s;
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"png.etc1", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(16, '0'), "not an ETC1 texture"},
      {"short.etc1", good.substr(0, 10), "not an ETC1 texture"},
      {"v2.etc1", withU32(4, 2), "version 2"},
      {"huge.etc1", withU32(8, 100000), "not a texture size"},
      {"zero.etc1", withU32(12, 0), "not a texture size"},
      // 8192 x 8192 would decode to 256 MiB on a device without ETC1; refused before the levels are read.
      {"budget.etc1", withU32(12, 8192, withU32(8, 8192)), "8192x8192 is more than the 16777216 pixels"},
      {"levels.etc1", withU32(16, 12), "12 levels"},
      {"cut.etc1", good.substr(0, good.size() - 4), "ends inside level 3"},
      {"tail.etc1", good + "xx", "2 bytes after the last level"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services_test::WriteBytes(dir_.File(c.name), c.bytes);
    std::string why;
    EXPECT_FALSE(engine::Etc1Image::Load(dir_.File(c.name), &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  std::string why;
  EXPECT_FALSE(engine::Etc1Image::Load(dir_.File("missing.etc1"), &why));
  EXPECT_EQ(why, "no such file");
}

// A device that samples ETC1 gets the blocks and every level; one that does
// not gets the same levels decoded; a broken file draws the checker.
TEST_F(Etc1File, ReachesTheDeviceAsBlocksOrDecodedOrAsTheChecker) {
  const engine::Etc1Image image = Small();
  ASSERT_TRUE(image.Save(dir_.File("small.etc1")));
  services_test::WriteBytes(dir_.File("broken.etc1"), "ETC1");

  render_test::RecordingBackend native(true);
  EXPECT_TRUE(native.LoadTexture(dir_.File("small.etc1")));
  ASSERT_EQ(native.uploads.size(), 1u);
  EXPECT_EQ(native.uploads[0].format, engine::TextureFormat::Etc1);
  EXPECT_EQ(native.uploads[0].levelBytes, (std::vector<size_t>{16, 8, 8, 8}));
  EXPECT_EQ(native.uploads[0].first, image.Levels()[0]);

  render_test::RecordingBackend decoding(false);
  EXPECT_TRUE(decoding.LoadTexture(dir_.File("small.etc1")));
  ASSERT_EQ(decoding.uploads.size(), 1u);
  EXPECT_EQ(decoding.uploads[0].format, engine::TextureFormat::Rgba8);
  EXPECT_EQ(decoding.uploads[0].levelBytes, (std::vector<size_t>{8 * 4 * 4, 4 * 2 * 4, 2 * 1 * 4, 4}));
  EXPECT_EQ(decoding.uploads[0].first, image.DecodeLevel(0));  // already in upload order: not flipped

  EXPECT_TRUE(native.LoadTexture(dir_.File("broken.etc1")));
  EXPECT_EQ(native.uploads.back().format, engine::TextureFormat::Rgba8);
  EXPECT_TRUE(engine::Log::Contains("broken.etc1"));
}

}  // namespace
