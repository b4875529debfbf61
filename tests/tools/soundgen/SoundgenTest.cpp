// Reads back the sound effects the build synthesised (the uncoded masters and
// the Ogg Vorbis files shipped in the asset folder) and checks what the audio
// code and the player rely on: format, level, silent edges on one-shots, a
// seamless slow-motion loop, and a shipped clip that is its master.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

constexpr int kRate = 44100;
constexpr double kFullScale = 32768.0;
constexpr double kPeakLowDb = -3.5;
constexpr double kPeakHighDb = -2.5;
constexpr int kClipLevel = 32767;
// About -60 dBFS: inaudible as a step.
constexpr int kSilentEdge = 33;
// The coder smears a little of an attack ahead of it: under -40 dBFS.
constexpr int kCodedSilentEdge = 328;
// A share of full scale, so the average sample may be off zero by about 33 units.
constexpr double kMaxDcOffset = 0.001;
// A joint may step no more than this share of the loop's own sample steps exceed.
constexpr double kJointPercentile = 0.99;

// Holds the header fields as read, without judging them; the tests compare them with the expected
// format.
struct Wav {
  int format = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// Reads a little-endian value and needs four bytes from `at` on, which it does not check. Each
// byte goes through unsigned char first, since a signed char of 0x80 or more would spread its sign
// over the higher bits. The bytes 44 AC 00 00 give 44100.
std::uint32_t U32(const std::vector<char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Same byte order as U32, for two bytes that the caller has to know are there.
int U16(const std::vector<char>& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// Walks the RIFF chunks; an empty string means `out` holds the file.
std::string ReadWav(const std::string& path, Wav& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot open " + path;
  const std::vector<char> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The length test comes first, so the comparisons never read past a short file.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return path + ": not a RIFF/WAVE file";
  // The RIFF size leaves out the tag and the size field itself, which are the 8 bytes added here.
  if (U32(b, 4) + 8 != b.size()) return path + ": RIFF size does not match the file";
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    // Has to come before the body is read, as U16 and U32 trust their offsets.
    if (body + size > b.size()) return path + ": chunk runs past the end";
    // The last field read sits at offset 14 and is two bytes long, hence at least 16.
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      out.format = U16(b, body);
      out.channels = U16(b, body + 2);
      out.rate = static_cast<int>(U32(b, body + 4));
      out.bits = U16(b, body + 14);
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!haveFormat) return path + ": data before fmt";
      // Takes the data as 16-bit samples whatever the header says; the format test is what checks
      // the bit depth.
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(U16(b, body + 2 * i));
      return "";
    }
    // RIFF pads chunks to an even length, so a body of 5 bytes moves on by 6.
    at = body + size + (size & 1);
  }
  return path + ": no data chunk";
}

struct SoundCase {
  const char* name;
  double minSeconds;
  double maxSeconds;
  bool loop;
};

// Lengths are in seconds. The loop has equal bounds, so it must be exactly 88200 samples long,
// while the one-shots have some room.
constexpr SoundCase kSounds[] = {
    {"BlockOpen", 0.08, 0.16, false},
    {"Wrong", 0.2, 0.3, false},
    {"LevelComplete", 1.0, 1.4, false},
    {"Failure", 1.0, 1.4, false},
    {"VictoryPanelMovingCoin", 0.6, 1.0, false},
    {"UpgradeButton", 0.15, 0.25, false},
    {"Pop", 0.07, 0.13, false},
    {"TubeCollect", 0.2, 0.3, false},
    {"VictoryPanelOpen", 0.5, 0.7, false},
    {"SlowMotionLoop", 2.0, 2.0, true},
};

std::string PathOf(const SoundCase& sound) {
  return std::string(CUBEFLOOD_BINARY_DIR) + "/tools/soundgen/masters/" + sound.name + ".wav";
}

std::string ShippedPathOf(const SoundCase& sound) {
  return std::string(CUBEFLOOD_BINARY_DIR) + "/assets/Sounds/" + sound.name + ".ogg";
}

// What the player hears: the master, then the shipped clip as the game decodes it.
std::vector<std::pair<const char*, std::vector<std::int16_t>>> Heard(const SoundCase& sound) {
  Wav wav;
  EXPECT_EQ(ReadWav(PathOf(sound), wav), "");
  engine::AudioClipPtr shipped = engine::AudioClip::Load(ShippedPathOf(sound));
  EXPECT_FALSE(shipped->IsEmpty()) << ShippedPathOf(sound);
  return {{"master", wav.samples}, {"shipped", shipped->Samples()}};
}

// Takes a copy because nth_element reorders it. The position is rounded down: 10 values at share
// 0.5 give 4.5, so index 4 in sorted order. The list must not be empty, or size() - 1 would wrap
// around.
double Percentile(std::vector<double> values, double share) {
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

}  // namespace

TEST(GeneratedSound, IsSixteenBitMonoPcmAtTheGameRate) {
  for (const SoundCase& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    Wav wav;
    ASSERT_EQ(ReadWav(PathOf(sound), wav), "");
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, kRate);
    EXPECT_EQ(wav.bits, 16);
    const double seconds = static_cast<double>(wav.samples.size()) / kRate;
    EXPECT_GE(seconds, sound.minSeconds);
    EXPECT_LE(seconds, sound.maxSeconds);
  }
}

TEST(GeneratedSound, PeaksNearMinusThreeDecibelsWithoutClippingOrOffset) {
  for (const SoundCase& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    Wav wav;
    ASSERT_EQ(ReadWav(PathOf(sound), wav), "");
    ASSERT_FALSE(wav.samples.empty());
    int peak = 0;
    double sum = 0.0;
    for (std::int16_t s : wav.samples) {
      // Widened to int, so -32768 becomes 32768 and fails the clipping check below.
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      sum += s;
    }
    // An all-zero sound gives minus infinity here and fails the lower bound.
    const double peakDb = 20.0 * std::log10(peak / kFullScale);
    EXPECT_GE(peakDb, kPeakLowDb);
    EXPECT_LE(peakDb, kPeakHighDb);
    EXPECT_LT(peak, kClipLevel);
    EXPECT_LT(std::fabs(sum / static_cast<double>(wav.samples.size()) / kFullScale), kMaxDcOffset);
  }
}

TEST(GeneratedSound, OneShotsStartAndEndInSilence) {
  for (const SoundCase& sound : kSounds) {
    if (sound.loop) continue;
    for (const auto& [form, x] : Heard(sound)) {
      SCOPED_TRACE(std::string(sound.name) + " " + form);
      ASSERT_FALSE(x.empty());
      const int edge = std::string(form) == "master" ? kSilentEdge : kCodedSilentEdge;
      EXPECT_LE(std::abs(x.front()), edge);
      EXPECT_LE(std::abs(x.back()), edge);
    }
  }
}

// Coded, a clip keeps its exact length (a loop's period, the timings the
// game's sounds are cut to) and its loudness over time: a perceptual coder
// keeps how a sound is heard, not its waveform, so the test listens in
// 20 ms windows.
TEST(GeneratedSound, TheShippedClipIsItsMasterCodedCleanly) {
  constexpr std::size_t kWindow = kRate / 50;
  constexpr double kAudibleDb = -50.0;  // quieter windows are not compared
  constexpr double kMaxLoudnessChangeDb = 1.5;
  std::uintmax_t shippedBytes = 0, masterBytes = 0;
  for (const SoundCase& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    const auto heard = Heard(sound);
    const std::vector<std::int16_t>& master = heard[0].second;
    const std::vector<std::int16_t>& shipped = heard[1].second;
    ASSERT_EQ(shipped.size(), master.size());
    auto levelDb = [](const std::vector<std::int16_t>& x, std::size_t from, std::size_t to) {
      double sum = 0;
      for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
      return 10.0 * std::log10(std::max(sum / static_cast<double>(to - from), 1.0) / (kFullScale * kFullScale));
    };
    double worst = 0;
    for (std::size_t at = 0; at + kWindow <= master.size(); at += kWindow) {
      const double m = levelDb(master, at, at + kWindow);
      if (m >= kAudibleDb) worst = std::max(worst, std::fabs(levelDb(shipped, at, at + kWindow) - m));
    }
    EXPECT_LE(worst, kMaxLoudnessChangeDb);
    shippedBytes += std::filesystem::file_size(ShippedPathOf(sound));
    masterBytes += std::filesystem::file_size(PathOf(sound));
  }
  // Each file carries a few kilobytes of codebooks: the sum is what the download sees.
  EXPECT_LT(shippedBytes * 5, masterBytes) << "a fifth of the masters at most";
}

// Played end to end, the last samples must lead into the first ones the way
// neighbouring samples inside the loop lead into each other.
TEST(GeneratedSound, LoopJoinsItsStartWithoutAStep) {
  for (const SoundCase& sound : kSounds) {
    if (!sound.loop) continue;
    for (const auto& [form, x] : Heard(sound)) {
      SCOPED_TRACE(std::string(sound.name) + " " + form);
      ASSERT_GT(x.size(), 3u);
      std::vector<double> steps;
      std::vector<double> bends;
      for (std::size_t i = 2; i < x.size(); ++i) {
        steps.push_back(std::fabs(static_cast<double>(x[i]) - x[i - 1]));
        bends.push_back(std::fabs(static_cast<double>(x[i]) - 2.0 * x[i - 1] + x[i - 2]));
      }
      const std::size_t n = x.size();
      const double jointStep = std::fabs(static_cast<double>(x[0]) - x[n - 1]);
      const double jointBend = std::fabs(static_cast<double>(x[0]) - 2.0 * x[n - 1] + x[n - 2]);
      EXPECT_LE(jointStep, Percentile(steps, kJointPercentile));
      EXPECT_LE(jointBend, Percentile(bends, kJointPercentile));
      // A cold start must not click either.
      EXPECT_LE(std::abs(x.front()), kSilentEdge * 10);
    }
  }
}
