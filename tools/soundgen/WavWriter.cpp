/*
 * Builds the whole file image in memory, header first and samples after, then writes it to disk in
 * one call. Sizes are worked out from the sample count before any byte is appended, so no field is
 * patched later. The Put helpers append at the end of the buffer, which makes the order of calls
 * the file layout.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace soundgen {

namespace {
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerFrame = kChannels * kBitsPerSample / 8;
constexpr std::uint32_t kFmtChunkSize = 16;
// Counts what follows the RIFF size field, without the samples: 4 + 8 + 16 + 8 = 36, so an empty
// clip gives a 44-byte file.
constexpr std::uint32_t kHeaderBytesAfterRiffSize = 4 + 8 + kFmtChunkSize + 8;  // "WAVE", fmt, data header
constexpr double kFullScale = 32767.0;

// Low byte first whatever the host's byte order, as RIFF requires.
void PutU16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::vector<char>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The array holds four characters and a terminator; the terminator is not copied.
void PutTag(std::vector<char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

bool WavWriter::Write(const std::filesystem::path& path, const Clip& clip, std::string& error) {
  const auto dataBytes = static_cast<std::uint32_t>(clip.Size() * kBytesPerFrame);
  std::vector<char> bytes;
  bytes.reserve(dataBytes + kHeaderBytesAfterRiffSize + 8);
  PutTag(bytes, "RIFF");
  PutU32(bytes, kHeaderBytesAfterRiffSize + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutU32(bytes, kFmtChunkSize);
  PutU16(bytes, kPcmFormat);
  PutU16(bytes, kChannels);
  PutU32(bytes, Clip::kSampleRate);
  PutU32(bytes, Clip::kSampleRate * kBytesPerFrame);
  PutU16(bytes, kBytesPerFrame);
  PutU16(bytes, kBitsPerSample);
  PutTag(bytes, "data");
  PutU32(bytes, dataBytes);
  for (float s : clip.Samples()) {
    // Clamping first keeps the scaled value within -32767 to 32767, so the narrowing to 16 bits
    // cannot wrap a loud peak to the opposite sign.
    const double scaled = std::clamp(static_cast<double>(s), -1.0, 1.0) * kFullScale;
    PutU16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(scaled))));
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open " + path.string() + " for writing";
    return false;
  }
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error = "write to " + path.string() + " failed";
    return false;
  }
  return true;
}

}  // namespace soundgen
