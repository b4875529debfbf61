#pragma once
// Loads what the game reads at run time by resource path under the asset
// folder ("Scriptables/LevelAsset", "Sounds/Wrong", "Levels/level01.txt"),
// caching each once. A missing file is logged once with its path and gives a
// safe empty result.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::string assetDir);

  const std::string& AssetDir() const { return assetDir_; }
  std::string PathOf(const std::string& resourcePath) const;

  // The file's text; nullopt (logged) when missing.
  std::optional<std::string> LoadText(const std::string& resourcePath);
  // "Sounds/Wrong" loads Sounds/Wrong.wav; a missing clip plays silence.
  AudioClipPtr LoadClip(const std::string& resourcePath);

  // The default asset folder: next to the executable (../assets from bin/),
  // else the build's own folder.
  static std::string FindAssetDir(const std::string& executablePath);

 private:
  std::string assetDir_;
  std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace engine
