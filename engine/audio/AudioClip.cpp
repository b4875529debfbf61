#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"

namespace engine {
namespace {

constexpr int kMaxStoredChannels = 2;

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

AudioClipPtr AudioClip::Empty(std::string name) {
  return AudioClipPtr(new AudioClip(std::move(name), 1, 0, {}));
}

AudioClipPtr AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                    std::vector<int16_t> samples) {
  if (channels < 1 || channels > kMaxStoredChannels || sampleRate <= 0 ||
      samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Warning("audio: clip '" + name + "' has an unusable layout (" + std::to_string(channels) +
                 " channels, " + std::to_string(sampleRate) + " Hz, " +
                 std::to_string(samples.size()) + " samples); it will play silence");
    return Empty(std::move(name));
  }
  return AudioClipPtr(new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

AudioClipPtr AudioClip::Load(const std::string& filePath, std::string name) {
  if (name.empty()) name = filePath;
  auto fail = [&](const std::string& why) {
    Log::Warning("audio: cannot load clip '" + filePath + "': " + why + "; it will play silence");
    return Empty(std::move(name));
  };

  std::string why;
  const std::optional<std::string> file = FileSystem::ReadWholeFile(filePath, kMaxFileBytes, &why);
  if (!file) return fail(why.empty() ? "no such file" : why);
  SDL_AudioSpec format{};
  Uint8* wav = nullptr;
  Uint32 wavBytes = 0;
  SDL_RWops* source = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
  if (!source || !SDL_LoadWAV_RW(source, 1, &format, &wav, &wavBytes)) return fail(SDL_GetError());

  const int channels = format.channels == 1 ? 1 : kMaxStoredChannels;
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(channels), format.freq) < 0) {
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
  return static_cast<double>(FrameCount()) / sampleRate_;
}

}  // namespace engine
