// soundgen OUTPUT_DIR MASTER_DIR [NAME...]: synthesises the game's sound
// effects into OUTPUT_DIR/<NAME>.ogg, the shipped form, and MASTER_DIR/<NAME>.wav,
// the uncoded master the tests listen to (all of them when no name is given).
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/OggWriter.h"
#include "tools/soundgen/WavWriter.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: soundgen OUTPUT_DIR MASTER_DIR [NAME...]\n";
    return 2;
  }
  const std::filesystem::path outDir = argv[1], masterDir = argv[2];
  for (const auto& dir : {outDir, masterDir}) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::cerr << "soundgen: cannot create " << dir.string() << ": " << ec.message() << "\n";
      return 1;
    }
  }

  std::vector<const soundgen::Effect*> wanted;
  const auto effects = soundgen::Effects();
  if (argc == 3) {
    for (const soundgen::Effect& effect : effects) wanted.push_back(&effect);
  }
  for (int a = 3; a < argc; ++a) {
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

  for (const soundgen::Effect* effect : wanted) {
    const soundgen::Clip clip = effect->make();
    const std::string name(effect->name);
    std::string error;
    if (!soundgen::OggWriter::Write(outDir / (name + ".ogg"), clip, error) ||
        !soundgen::WavWriter::Write(masterDir / (name + ".wav"), clip, error)) {
      std::cerr << "soundgen: " << error << "\n";
      return 1;
    }
  }
  return 0;
}
