#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace {

// Format tags as they are stored in the fmt chunk.
constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;

// WAV fields are little-endian, so the low byte goes first: 0x1234 is written as 0x34, 0x12.
// Shifting keeps this independent of the machine's byte order.
void PutU16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A canonical RIFF/WAVE file: one fmt chunk, one data chunk.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
  std::string out = "RIFF";
  PutU32(out, static_cast<uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, format);
  PutU16(out, channels);
  PutU32(out, rate);
  PutU32(out, rate * channels * bits / 8);
  PutU16(out, static_cast<uint16_t>(channels * bits / 8));
  PutU16(out, bits);
  out += "data";
  PutU32(out, static_cast<uint32_t>(data.size()));
  return out + data;
}

std::string S16(std::initializer_list<int16_t> samples) {
  std::string out;
  // The cast keeps the two's complement bits, so -1 is written as 0xFFFF.
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

std::string F32(std::initializer_list<float> samples) {
  std::string out;
  for (float f : samples) {
    uint32_t bits = 0;
    // Copies the float's bit pattern without converting its value: 0.5f becomes 0x3F000000.
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
  }
  return out;
}

class AudioClip : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearHistory();
    dir_ = std::filesystem::temp_directory_path() / ("cubeflood_clip_" + std::to_string(getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& fileName, const std::string& bytes) {
    const std::string path = (dir_ / fileName).string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir_;
};

struct FormatCase {
  const char* label;
  std::string file;
  int channels;
  int rate;
  std::vector<int16_t> expected;
  int tolerance;  // conversions through float may round by a step
};

TEST_F(AudioClip, ConvertsWavFormatsToSigned16AtTheirRate) {
  const std::vector<FormatCase> cases = {
      // 8-bit WAV is unsigned around 128: a signedness slip is off by half the range.
      {"u8 mono", Wav(kPcm, 1, 8000, 8, std::string("\x80\xFF\x00\xC0", 4)), 1, 8000, {0, 32512, -32768, 16384}, 256},
      {"s16 mono", Wav(kPcm, 1, 22050, 16, S16({0, 1234, -32768, 32767})), 1, 22050, {0, 1234, -32768, 32767}, 0},
      {"s16 stereo keeps channel order",
       Wav(kPcm, 2, 44100, 16, S16({100, -100, 200, -200})),
       2,
       44100,
       {100, -100, 200, -200},
       0},
      {"f32 mono", Wav(kFloat, 1, 48000, 32, F32({0.5f, -0.5f, 1.0f})), 1, 48000, {16384, -16384, 32767}, 2},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto clip = engine::AudioClip::Load(Write("clip.wav", c.file), "Sounds/Test");
    EXPECT_EQ(clip->Name(), "Sounds/Test");
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->SampleRate(), c.rate);
    ASSERT_EQ(clip->Samples().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(clip->Samples()[i], c.expected[i], c.tolerance) << "sample " << i;
    }
  }
  EXPECT_TRUE(engine::Log::History().empty());
}

TEST_F(AudioClip, MixesMoreThanTwoChannelsDownToStereo) {
  // Four channels, two frames.
  const auto clip = engine::AudioClip::Load(
      Write("quad.wav", Wav(kPcm, 4, 16000, 16, S16({1000, 1000, 1000, 1000, -1000, -1000, -1000, -1000}))));
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->FrameCount(), 2u);
  EXPECT_EQ(clip->SampleRate(), 16000);
  // Two frames of two channels give four samples, so index 0 belongs to the first frame and index
  // 2 to the second. Only the signs are checked, which leaves the mixing gain open.
  ASSERT_EQ(clip->Samples().size(), 4u);
  EXPECT_GT(clip->Samples()[0], 0);
  EXPECT_LT(clip->Samples()[2], 0);
}

TEST_F(AudioClip, DurationFollowsFramesNotSamples) {
  std::string data;
  for (int i = 0; i < 8000; ++i) data += S16({0, 0});  // 8000 stereo frames
  const auto clip = engine::AudioClip::Load(Write("half.wav", Wav(kPcm, 2, 16000, 16, data)));
  // 8000 frames at 16000 Hz last 0.5 s. Counting the 16000 single samples instead would give 1.0.
  EXPECT_DOUBLE_EQ(clip->Duration(), 0.5);
}

TEST_F(AudioClip, UnreadableFileLogsOneLineWithPathAndGivesEmptyClip) {
  const std::string valid = Wav(kPcm, 1, 8000, 16, S16({1, 2, 3, 4}));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"missing", (dir_ / "absent.wav").string()},
      {"not a wav", Write("text.wav", "this is not audio at all, just words")},
      {"cut off in the header", Write("short.wav", valid.substr(0, 20))},
      {"unknown encoding", Write("odd.wav", Wav(77, 1, 8000, 16, S16({1, 2})))},
      // Found by fuzzing: SDL allocated the declared 3.4 GB for a 1 KB file.
      {"data chunk longer than the file", Write("huge.wav",
                                                [&] {
                                                  std::string wav = Wav(kPcm, 1, 8000, 16, S16({1, 2, 3, 4}));
                                                  wav.replace(40, 4, "\x58\x58\xcd\xcd");
                                                  return wav;
                                                }())},
      {"fmt chunk longer than the file", Write("fmt.wav", valid.substr(0, 16) + "\xff\xff\xff\x7f" + valid.substr(20))},
      {"a folder", dir_.string()},
      {"a device", "/dev/zero"},  // read without end before
  };
  for (const auto& [label, path] : cases) {
    SCOPED_TRACE(label);
    engine::Log::ClearHistory();
    const auto clip = engine::AudioClip::Load(path, "Sounds/Pop");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsEmpty());
    EXPECT_EQ(clip->Name(), "Sounds/Pop");
    EXPECT_EQ(clip->Duration(), 0.0);
    ASSERT_EQ(engine::Log::History().size(), 1u);
    EXPECT_NE(engine::Log::History()[0].find(path), std::string::npos) << engine::Log::History()[0];
    // Refused before SDL reads it, so nothing is allocated for the claim.
    if (std::string(label).find("longer than the file") != std::string::npos) {
      EXPECT_NE(engine::Log::History()[0].find("chunk claims"), std::string::npos) << engine::Log::History()[0];
    }
  }
}

TEST_F(AudioClip, EmptyDataChunkGivesAnEmptyClip) {
  // Copied from a null buffer before (undefined behaviour, caught by UBSan).
  for (const auto& [label, wav] :
       {std::pair{"s16", Wav(kPcm, 1, 8000, 16, "")}, std::pair{"f32 converted", Wav(kFloat, 2, 8000, 32, "")}}) {
    SCOPED_TRACE(label);
    const auto clip = engine::AudioClip::Load(Write("empty.wav", wav), "Sounds/Empty");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsEmpty());
    EXPECT_EQ(clip->Duration(), 0.0);
  }
}

TEST_F(AudioClip, FromSamplesRefusesLayoutsItCannotPlay) {
  struct Case {
    int channels;
    int rate;
    size_t samples;
    bool usable;
  };
  const Case cases[] = {{1, 44100, 3, true},  {2, 44100, 4, true},  {2, 44100, 3, false},
                        {3, 44100, 6, false}, {0, 44100, 2, false}, {1, 0, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz " << c.samples);
    engine::Log::ClearHistory();
    const auto clip = engine::AudioClip::FromSamples("tone", c.channels, c.rate, std::vector<int16_t>(c.samples, 7));
    EXPECT_EQ(clip->IsEmpty(), !c.usable);
    EXPECT_EQ(engine::Log::History().size(), c.usable ? 0u : 1u);
  }
}

}  // namespace

// The shipped clips are Ogg Vorbis; a damaged one is refused with one line,
// never a hang or a write past a buffer (what the fuzzer found in stb_vorbis).
TEST_F(AudioClip, OggVorbisDecodesAndADamagedOneIsRefused) {
  const std::string path = std::string(CUBEFLOOD_DEFAULT_ASSET_DIR) + "/Sounds/Pop.ogg";
  std::ifstream in(path, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(good.empty()) << path;
  engine::AudioClipPtr clip = engine::AudioClip::Load(path);
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 44100);
  EXPECT_NEAR(clip->Duration(), 0.1, 0.05);

  const size_t header = good.find("\x03vorbis");
  ASSERT_NE(header, std::string::npos);
  auto patched = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xff);
    return bytes;
  };
  uint32_t vendor = 0;
  for (int i = 3; i >= 0; --i) vendor = vendor << 8 | static_cast<uint8_t>(good[header + 7 + static_cast<size_t>(i)]);
  const size_t count = header + 11 + vendor;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"two billion comments", patched(count, 0x7fffffff), "claims 2147483647 comments"},
      {"a comment of 2^32 - 1 bytes", patched(count + 4, 0xffffffff), "a comment claims 4294967295 bytes"},
      {"cut inside the headers", good.substr(0, header + 20), "comment header"},
      {"not Ogg at all", "OggS" + std::string(100, '\0'), "no Vorbis comment header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearHistory();
    EXPECT_TRUE(engine::AudioClip::FromOgg(c.bytes, "x", "x.ogg")->IsEmpty());
    ASSERT_EQ(engine::Log::History().size(), 1u);
    EXPECT_NE(engine::Log::History()[0].find(c.says), std::string::npos) << engine::Log::History()[0];
  }
}
