#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

constexpr int kMaxStoredChannels = 2;

// Builds the value from the highest byte down, so the hex bytes 10 01 00 00 give 0x0110. The
// uint8_t cast keeps a byte of 0x80 or more from being sign-extended. The caller makes sure that
// four bytes exist at `at`.
uint32_t LittleEndian32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

// SDL trusts a chunk's declared size and allocates it before reading, so a
// 1 KB file could ask for 4 GB: every chunk must fit in the file first.
std::string RiffProblem(std::string_view wav) {
  if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") return "not a RIFF/WAVE file";
  bool format = false, data = false;
  for (size_t at = 12; at + 8 <= wav.size();) {
    const std::string_view id = wav.substr(at, 4);
    const uint32_t size = LittleEndian32(wav, at + 4);
    // The loop condition guarantees the eight header bytes, so this subtraction cannot wrap. A
    // chunk header at 36 in a 44-byte file leaves 0 bytes, and any non-zero size is refused.
    if (size > wav.size() - at - 8)
      return "its '" + std::string(id) + "' chunk claims " + std::to_string(size) + " bytes but the file has " +
             std::to_string(wav.size() - at - 8) + " left";
    format = format || id == "fmt ";
    data = data || id == "data";
    // Chunks are padded to an even length: one at 36 with size 5 puts the next at 36 + 8 + 5 + 1 =
    // 50.
    at += 8 + size + (size & 1);
  }
  if (!format || !data) return "it has no 'fmt ' or no 'data' chunk";
  return {};
}

// Ten minutes of stereo at 48 kHz: far past any clip of the game, and a cap
// on what a small file can make the decoder allocate.
constexpr unsigned kMaxOggFrames = 10u * 60u * 48000u;
constexpr int kMaxSampleRate = 192000;

// The first `count` packets of an Ogg stream, reassembled across pages, or
// fewer when the pages end or break off first.
std::vector<std::string> FirstPackets(std::string_view ogg, size_t count) {
  constexpr size_t kPageHeader = 27;
  std::vector<std::string> packets;
  std::string packet;
  for (size_t at = 0; packets.size() < count && at + kPageHeader <= ogg.size();) {
    if (ogg.substr(at, 4) != "OggS") break;
    const size_t segments = static_cast<uint8_t>(ogg[at + 26]);
    size_t body = at + kPageHeader + segments;
    if (body > ogg.size()) break;
    for (size_t i = 0; i < segments && packets.size() < count; ++i) {
      const size_t length = static_cast<uint8_t>(ogg[at + kPageHeader + i]);
      if (body + length > ogg.size()) return packets;
      packet.append(ogg.substr(body, length));
      body += length;
      if (length < 255) packets.push_back(std::exchange(packet, {}));
    }
    at = body;
  }
  return packets;
}

// stb_vorbis believes the comment header's counts and lengths: two billion
// comments in a file of a few bytes make it loop that often on the way out,
// and a length of 2^32 - 1 writes past the buffer it sized from it.
std::string CommentProblem(std::string_view ogg) {
  const std::vector<std::string> packets = FirstPackets(ogg, 2);
  if (packets.size() < 2 || packets[1].compare(0, 7, "\x03vorbis") != 0) return "it has no Vorbis comment header";
  const std::string_view comment = packets[1];
  if (comment.size() < 11) return "its comment header is cut short";
  const uint32_t vendor = LittleEndian32(comment, 7);
  if (vendor > comment.size() - 11 || comment.size() - 11 - vendor < 4) return "its comment header is cut short";
  const uint32_t comments = LittleEndian32(comment, 11 + vendor);
  if (comments > (comment.size() - 15 - vendor) / 4)
    return "its comment header claims " + std::to_string(comments) + " comments";
  // Each comment's length is believed too (a length of 2^32 - 1 overflows its buffer).
  size_t at = 15 + vendor;
  for (uint32_t i = 0; i < comments; ++i) {
    if (comment.size() - at < 4) return "its comment header is cut short";
    const uint32_t length = LittleEndian32(comment, at);
    if (length > comment.size() - at - 4) return "a comment claims " + std::to_string(length) + " bytes";
    at += 4 + length;
  }
  return {};
}

uint64_t NextClipId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)),
      id_(NextClipId()) {}

AudioClipPtr AudioClip::Empty(std::string name) { return AudioClipPtr(new AudioClip(std::move(name), 1, 0, {})); }

AudioClipPtr AudioClip::FromSamples(std::string name, int channels, int sampleRate, std::vector<int16_t> samples) {
  if (channels < 1 || channels > kMaxStoredChannels || sampleRate <= 0 ||
      samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Warning("audio: clip '" + name + "' has an unusable layout (" + std::to_string(channels) + " channels, " +
                 std::to_string(sampleRate) + " Hz, " + std::to_string(samples.size()) +
                 " samples); it will play silence");
    return Empty(std::move(name));
  }
  return AudioClipPtr(new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

AudioClipPtr AudioClip::Load(const std::string& filePath, std::string name) {
  if (name.empty()) name = filePath;
  std::string why;
  const std::optional<std::string> file = FileSystem::ReadWholeFile(filePath, kMaxFileBytes, &why);
  if (!file) {
    Log::Warning("audio: cannot load clip '" + filePath + "': " + (why.empty() ? "no such file" : why) +
                 "; it will play silence");
    return Empty(std::move(name));
  }
  if (file->compare(0, 4, "OggS") == 0) return FromOgg(*file, std::move(name), filePath);
  return FromWav(*file, std::move(name), filePath);
}

AudioClipPtr AudioClip::FromOgg(std::string_view oggFile, std::string name, const std::string& filePath) {
  auto fail = [&](const std::string& why) {
    Log::Warning("audio: cannot load clip '" + filePath + "': " + why + "; it will play silence");
    return Empty(std::move(name));
  };
  if (oggFile.size() > kMaxFileBytes) return fail("it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  if (std::string problem = CommentProblem(oggFile); !problem.empty()) return fail(problem);
  // The decoder works in memory of ours: stb_vorbis leaks its own on some
  // refused files, and this way its setup cannot grow past the last size.
  std::vector<char> arena;
  stb_vorbis* vorbis = nullptr;
  int error = 0;
  for (size_t bytes : {size_t{256} << 10, size_t{1} << 20, size_t{8} << 20}) {
    arena.assign(bytes, 0);
    stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(oggFile.data()),
                                    static_cast<int>(oggFile.size()), &error, &alloc);
    if (vorbis || error != VORBIS_outofmem) break;
  }
  if (!vorbis) return fail("not an Ogg Vorbis file (stb_vorbis error " + std::to_string(error) + ")");
  struct Closer {
    stb_vorbis* v;
    ~Closer() { stb_vorbis_close(v); }
  } closer{vorbis};
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels < 1 || info.channels > kMaxStoredChannels || info.sample_rate == 0 ||
      info.sample_rate > static_cast<unsigned>(kMaxSampleRate))
    return fail(std::to_string(info.channels) + " channels at " + std::to_string(info.sample_rate) + " Hz");
  // The length comes from the last page; a damaged one is checked as it decodes.
  const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis);
  if (frames == 0 || frames > kMaxOggFrames) return fail("it claims " + std::to_string(frames) + " samples");
  std::vector<int16_t> samples(static_cast<size_t>(frames) * static_cast<size_t>(info.channels));
  size_t decoded = 0;
  while (decoded < samples.size()) {
    const int got = stb_vorbis_get_samples_short_interleaved(vorbis, info.channels, samples.data() + decoded,
                                                             static_cast<int>(samples.size() - decoded));
    if (got <= 0) break;
    decoded += static_cast<size_t>(got) * static_cast<size_t>(info.channels);
  }
  samples.resize(decoded);
  return AudioClipPtr(
      new AudioClip(std::move(name), info.channels, static_cast<int>(info.sample_rate), std::move(samples)));
}

AudioClipPtr AudioClip::FromWav(std::string_view wavFile, std::string name, const std::string& filePath) {
  auto fail = [&](const std::string& why) {
    Log::Warning("audio: cannot load clip '" + filePath + "': " + why + "; it will play silence");
    return Empty(std::move(name));
  };
  if (wavFile.size() > kMaxFileBytes) return fail("it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  if (std::string problem = RiffProblem(wavFile); !problem.empty()) return fail(problem);
  SDL_AudioSpec format{};
  Uint8* wav = nullptr;
  Uint32 wavBytes = 0;
  SDL_RWops* source = SDL_RWFromConstMem(wavFile.data(), static_cast<int>(wavFile.size()));
  if (!source || !SDL_LoadWAV_RW(source, 1, &format, &wav, &wavBytes)) return fail(SDL_GetError());

  const int channels = format.channels == 1 ? 1 : kMaxStoredChannels;
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                        format.freq) < 0) {
    SDL_FreeWAV(wav);
    return fail(SDL_GetError());
  }
  // SDL converts in place and may need a buffer larger than the input.
  std::vector<Uint8> bytes(static_cast<size_t>(wavBytes) * static_cast<size_t>(cvt.len_mult));
  if (wavBytes > 0) std::memcpy(bytes.data(), wav, wavBytes);
  SDL_FreeWAV(wav);
  size_t convertedBytes = wavBytes;
  if (cvt.needed && wavBytes > 0) {
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(wavBytes);
    if (SDL_ConvertAudio(&cvt) < 0) return fail(SDL_GetError());
    convertedBytes = static_cast<size_t>(cvt.len_cvt);
  }

  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
  std::vector<int16_t> samples((convertedBytes / frameBytes) * static_cast<size_t>(channels));
  // An empty data chunk leaves both buffers without storage: no copy at all.
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return AudioClipPtr(new AudioClip(std::move(name), channels, format.freq, std::move(samples)));
}

double AudioClip::Duration() const {
  if (sampleRate_ <= 0) return 0.0;
  // 44100 stereo samples at 22050 Hz are 22050 frames, so 1.0 second.
  return static_cast<double>(FrameCount()) / sampleRate_;
}

}  // namespace engine
