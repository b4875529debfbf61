#pragma once
// A sound held in memory as interleaved 16-bit signed PCM, mono or stereo, at
// its own sample rate; shared by the code that plays it and immutable once made.
// A clip that failed to load is empty and plays silence.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // The largest sound file read (the longest shipped clip is well under a megabyte).
  static constexpr size_t kMaxFileBytes = 16u << 20;

  // Reads an Ogg Vorbis file, or any WAV that SDL understands, as 16-bit
  // signed at its own rate; a WAV's extra channels are mixed down to stereo. `name` (the
  // resource path the game knows the sound by) defaults to `filePath`. A
  // missing, unreadable or oversized file, or one that is not a regular file,
  // logs one line naming the path and gives an empty clip.
  static AudioClipPtr Load(const std::string& filePath, std::string name = {});
  // The same from a WAV file's bytes; filePath only names it in the message.
  static AudioClipPtr FromWav(std::string_view wavFile, std::string name, const std::string& filePath);
  // The same from an Ogg Vorbis file's bytes (the form the game ships, mono or
  // stereo); Load picks it by the file's "OggS" start.
  static AudioClipPtr FromOgg(std::string_view oggFile, std::string name, const std::string& filePath);
  // For sounds made in code. Bad layouts (channels other than 1 or 2, a rate of
  // 0, a partial frame) log one line and give an empty clip.
  static AudioClipPtr FromSamples(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
  static AudioClipPtr Empty(std::string name);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  const std::vector<int16_t>& Samples() const { return samples_; }  // interleaved
  size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
  double Duration() const;
  bool IsEmpty() const { return samples_.empty(); }
  // Unique for the life of the process, so a device can cache its upload.
  uint64_t Id() const { return id_; }

 private:
  AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);

  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 0;
  std::vector<int16_t> samples_;
  uint64_t id_ = 0;
};

}  // namespace engine
