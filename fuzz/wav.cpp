// libFuzzer target: a WAV file's bytes through SDL's reader and our conversion.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetQuiet(true), true);
  (void)quiet;
  engine::Log::ClearHistory();
  auto clip =
      engine::AudioClip::FromWav(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", "fuzz.wav");
  (void)clip->Duration();
  return 0;
}
