// soundgen OUTPUT_DIR [NAME...]: synthesises the game's sound effects into
// OUTPUT_DIR/<NAME>.wav (all of them when no name is given).
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/WavWriter.h"

// Exits with 2 on a usage error, 1 when a directory, name or write fails, and 0 once every wanted
// clip is written.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: soundgen OUTPUT_DIR [NAME...]\n";
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::error_code ec;
  // An existing directory is not an error here, so the tool can be rerun into the same place.
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "soundgen: cannot create " << outDir.string() << ": " << ec.message() << "\n";
    return 1;
  }

  // Points into the effects table, so that table must outlive this list. Every name is resolved
  // before anything is rendered: one unknown name ends the run with no clip written.
  std::vector<const soundgen::Effect*> wanted;
  const auto effects = soundgen::Effects();
  if (argc == 2) {
    for (const soundgen::Effect& effect : effects) wanted.push_back(&effect);
  }
  for (int a = 2; a < argc; ++a) {
    const std::string_view name = argv[a];
    const soundgen::Effect* found = nullptr;
    for (const soundgen::Effect& effect : effects) {
      if (effect.name == name) found = &effect;
    }
    if (found == nullptr) {
      std::cerr << "soundgen: no effect named '" << name << "'\n";
      return 1;
    }
    wanted.push_back(found);
  }

  // Stops at the first failed write; files finished before it stay on disk.
  for (const soundgen::Effect* effect : wanted) {
    const soundgen::Clip clip = effect->make();
    const std::filesystem::path path = outDir / (std::string(effect->name) + ".wav");
    std::string error;
    if (!soundgen::WavWriter::Write(path, clip, error)) {
      std::cerr << "soundgen: " << error << "\n";
      return 1;
    }
  }
  return 0;
}
