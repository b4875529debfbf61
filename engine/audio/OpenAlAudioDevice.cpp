#include "engine/audio/OpenAlAudioDevice.h"

#include <cstdlib>
#include <filesystem>

#include <AL/al.h>
#include <AL/alc.h>

#include <climits>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "engine/audio/VoiceSlots.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// OpenAL's context is global: the device that made it current owns it.
bool gDeviceLive = false;

std::string AlErrorText(ALenum error) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(error));
  return text;
}

}  // namespace

struct OpenAlAudioDevice::Impl {
  struct Voice {
    AudioClipPtr clip;  // keeps the buffer's clip alive while it plays
    float volumeScale = 1.0f;
  };
  struct CachedBuffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;  // 0 when the upload failed: the clip plays nothing
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  std::vector<ALuint> sources;  // one per voice slot
  std::vector<Voice> voices;
  VoiceSlots slots{0};
  std::unordered_map<uint64_t, CachedBuffer> buffers;

  bool Live() const { return context != nullptr; }

  ALuint BufferFor(const AudioClipPtr& clip) {
    // Keyed by id rather than address, since a new clip can reuse a freed one's address. A failed
    // upload is cached as 0 too, so it is neither retried nor logged again on each play.
    auto it = buffers.find(clip->Id());
    if (it == buffers.end()) it = buffers.emplace(clip->Id(), CachedBuffer{clip, Upload(*clip)}).first;
    return it->second.buffer;
  }

  static ALuint Upload(const AudioClip& clip) {
    const size_t bytes = clip.Samples().size() * sizeof(int16_t);
    if (bytes > static_cast<size_t>(INT_MAX)) {
      Log::Warning("audio: clip '" + clip.Name() + "' is too long to upload; it will play silence");
      return 0;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
      alBufferData(buffer, clip.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip.Samples().data(),
                   static_cast<ALsizei>(bytes), clip.SampleRate());
      error = alGetError();
      if (error != AL_NO_ERROR) alDeleteBuffers(1, &buffer);
    }
    if (error == AL_NO_ERROR) return buffer;
    Log::Warning("audio: cannot upload clip '" + clip.Name() + "' (OpenAL error " + AlErrorText(error) +
                 "); it will play silence");
    return 0;
  }

  void Apply(size_t index, const SourceState& source) {
    const ALuint s = sources[index];
    // Volume 0.5 with a one-shot scale of 0.6 gives a gain of 0.3. Muting sets the gain to 0 and
    // lets the voice run on, so unmuting picks the sound up further along.
    alSourcef(s, AL_GAIN, source.muted ? 0.0f : source.volume * voices[index].volumeScale);
    alSourcef(s, AL_PITCH, source.pitch);
    // One-shots do not loop, even on a looping source.
    alSourcei(s, AL_LOOPING, slots[index].continuous && source.loop ? AL_TRUE : AL_FALSE);
  }

  void Silence(size_t index) {
    // The stop comes before the detach because OpenAL refuses to change the buffer of a playing
    // source. Resetting the voice lets go of the clip.
    alSourceStop(sources[index]);
    alSourcei(sources[index], AL_BUFFER, 0);
    voices[index] = Voice{};
  }

  void Free(size_t index) {
    Silence(index);
    slots.Release(index);
  }

  // `index` has just been granted to the voice.
  void Start(size_t index, const AudioClipPtr& clip, const SourceState& source, float volumeScale) {
    // The slot may still be sounding, either as a one-shot being cut or as this source's earlier
    // continuous sound.
    alSourceStop(sources[index]);
    const ALuint buffer = BufferFor(clip);
    if (!buffer) {
      Free(index);
      return;
    }
    alSourcei(sources[index], AL_BUFFER, static_cast<ALint>(buffer));
    voices[index] = Voice{clip, volumeScale};
    Apply(index, source);
    alSourcePlay(sources[index]);
  }

  bool SourcePlaying(size_t index) const {
    // Starts as stopped, so a failed query counts as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(sources[index], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  void Close() {
    // Buffers can be deleted only once no source uses them, and these calls need the context, so
    // it goes after them and the device last.
    for (size_t i = 0; i < sources.size(); ++i) Silence(i);
    if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (auto& [id, cached] : buffers) {
      if (cached.buffer) alDeleteBuffers(1, &cached.buffer);
    }
    sources.clear();
    voices.clear();
    buffers.clear();
    slots = VoiceSlots(0);
    // The flag is cleared only by the object that made a context; one refused because another
    // device is live leaves that device's flag alone.
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
      gDeviceLive = false;
    }
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }
};

OpenAlAudioDevice::OpenAlAudioDevice(const std::string& deviceName) : impl_(std::make_unique<Impl>()) {
  const std::string why = Open(deviceName);
  if (why.empty()) {
    Log::Info("audio: playing on '" + impl_->deviceName + "' with " + std::to_string(impl_->sources.size()) +
              " voices");
  } else {
    impl_->Close();
    Log::Warning("audio: no device (" + why + "); running silent");
  }
}

std::string OpenAlAudioDevice::Open(const std::string& deviceName) {
  if (gDeviceLive) return "another OpenAL device is already live";
#ifdef __linux__
  // With no sound card ALSA's probe prints a screenful of its own errors
  // before the one line we give; skip it unless the player chose backends.
  if (!std::filesystem::exists("/proc/asound/cards") || !std::filesystem::exists("/dev/snd"))
    ::setenv("ALSOFT_DRIVERS", "-alsa", 0);
#endif
  const std::string shownName = deviceName.empty() ? "the default output" : "'" + deviceName + "'";
  impl_->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!impl_->device) return "cannot open " + shownName;
  impl_->context = alcCreateContext(impl_->device, nullptr);
  if (!impl_->context) return "cannot create a context on " + shownName;
  // Set as soon as the context exists, to match Close, which clears it along with the context even
  // if a later step here fails.
  gDeviceLive = true;
  if (!alcMakeContextCurrent(impl_->context)) return "cannot use the context on " + shownName;

  // Everything the game plays is flat 2D sound: no distance fall-off.
  alDistanceModel(AL_NONE);
  alGetError();
  for (size_t i = 0; i < kMaxVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // Running out early is no failure: if the twentieth request fails, the device works with 19
    // voices.
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    impl_->sources.push_back(source);
  }
  if (impl_->sources.empty()) return "no voices on " + shownName;
  impl_->voices.resize(impl_->sources.size());
  impl_->slots = VoiceSlots(impl_->sources.size());
  alListenerf(AL_GAIN, MasterVolume());
  if (const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER)) impl_->deviceName = name;
  return {};
}

OpenAlAudioDevice::~OpenAlAudioDevice() { impl_->Close(); }

const std::string& OpenAlAudioDevice::DeviceName() const { return impl_->deviceName; }
size_t OpenAlAudioDevice::CachedClipCount() const { return impl_->buffers.size(); }
bool OpenAlAudioDevice::IsSilent() const { return !impl_->Live(); }
size_t OpenAlAudioDevice::ActiveVoiceCount() const { return impl_->slots.BusyCount(); }

void OpenAlAudioDevice::Update() {
  if (!impl_->Live()) return;
  for (size_t i = 0; i < impl_->slots.Size(); ++i) {
    // Ended voices go first: freeing one may drop the last reference to its clip, whose buffer the
    // loop below can then delete in the same call.
    if (impl_->slots[i].Busy() && !impl_->SourcePlaying(i)) impl_->Free(i);
  }
  // Voices hold their clip, so an expired clip's buffer is attached to nothing.
  for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
    if (it->second.clip.expired()) {
      if (it->second.buffer) alDeleteBuffers(1, &it->second.buffer);
      it = impl_->buffers.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlAudioDevice::OnPlayOneShot(AudioSourceId id, const SourceState& source, const AudioClipPtr& clip,
                                      float volumeScale) {
  if (!impl_->Live()) return;
  impl_->Start(impl_->slots.Acquire(id, false).index, clip, source, volumeScale);
}

void OpenAlAudioDevice::OnPlay(AudioSourceId id, const SourceState& source) {
  if (!impl_->Live()) return;
  const auto existing = impl_->slots.FindContinuous(id);
  impl_->Start(existing ? *existing : impl_->slots.Acquire(id, true).index, source.clip, source, 1.0f);
}

void OpenAlAudioDevice::OnStop(AudioSourceId id) {
  if (!impl_->Live()) return;
  if (const auto index = impl_->slots.FindContinuous(id)) impl_->Free(*index);
}

void OpenAlAudioDevice::OnSourceChanged(AudioSourceId id, const SourceState& source) {
  if (!impl_->Live()) return;
  for (size_t i = 0; i < impl_->slots.Size(); ++i) {
    // Covers the source's one-shots as well, each with its own volume scale.
    if (impl_->slots[i].owner == id) impl_->Apply(i, source);
  }
}

void OpenAlAudioDevice::OnDestroySource(AudioSourceId id) {
  if (!impl_->Live()) return;
  for (size_t i = 0; i < impl_->slots.Size(); ++i) {
    if (impl_->slots[i].owner == id) impl_->Free(i);
  }
}

bool OpenAlAudioDevice::OnIsPlaying(AudioSourceId id) const {
  if (!impl_->Live()) return false;
  const auto index = impl_->slots.FindContinuous(id);
  // Asks OpenAL as well as the slot, so a finished sound reads as stopped even before Update frees
  // it.
  return index && impl_->SourcePlaying(*index);
}

void OpenAlAudioDevice::OnMasterVolumeChanged(float volume) {
  if (impl_->Live()) alListenerf(AL_GAIN, volume);
}

}  // namespace engine
