#pragma once
// Writes a clip as Ogg Vorbis (mono, the clip's rate): the form the game
// ships its sounds in, a tenth of the WAV's size for the web's download.
#include <filesystem>
#include <string>

#include "tools/soundgen/Clip.h"

namespace soundgen {

class OggWriter {
 public:
  // Vorbis's variable-bit-rate quality, -0.1 to 1; 0.4 keeps the effects'
  // clicks and sweeps clean at about 64 kbit/s.
  static constexpr float kQuality = 0.4f;

  // False with a reason in `error` when the clip cannot be coded or the file written.
  static bool Write(const std::filesystem::path& path, const Clip& clip, std::string& error);
};

}  // namespace soundgen
