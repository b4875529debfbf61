#pragma once
// Writes a clip as a 16-bit PCM mono RIFF/WAVE file at the clip's rate. The
// caller keeps the clip; nothing is retained between calls.
#include <filesystem>
#include <string>

#include "tools/soundgen/Clip.h"

namespace soundgen {

class WavWriter {
 public:
  // False with a reason in `error` when the file cannot be written.
  static bool Write(const std::filesystem::path& path, const Clip& clip, std::string& error);
};

}  // namespace soundgen
