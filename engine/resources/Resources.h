#pragma once
// Loads what the game reads at run time by resource path under the asset
// folder ("Scriptables/LevelAsset", "Sounds/Wrong", "Levels/level01.txt"),
// caching each once. A missing file is logged once with its path and gives a
// safe empty result.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Texture.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::string assetDir);

  const std::string& AssetDir() const { return assetDir_; }
  std::string PathOf(const std::string& resourcePath) const;

  // The file's text; nullopt (logged) when missing.
  std::optional<std::string> LoadText(const std::string& resourcePath);
  // "Sounds/Wrong" loads Sounds/Wrong.ogg; a missing clip plays silence.
  AudioClipPtr LoadClip(const std::string& resourcePath);
  // One shared texture object per path; the renderer uploads it when drawn.
  TexturePtr LoadTexture(const std::string& resourcePath, bool repeat = false);
  // File paths of every texture asked for so far (for preloading).
  std::vector<std::string> TextureFiles() const;
  template <class F>
  void ForEachTexture(F&& visit) {
    for (auto& [path, texture] : textures_) visit(*texture);
  }

  // A typed object built once per key by `make` and shared after that, for
  // as long as the run lasts (configuration assets, sprite atlases, a sound
  // table). Looking up a key that exists allocates nothing.
  template <class T, class F>
  std::shared_ptr<T> GetOrCreate(std::string_view key, F&& make) {
    auto it = objects_.find(key);
    if (it != objects_.end()) return std::static_pointer_cast<T>(it->second);
    std::shared_ptr<T> made = make();
    objects_.emplace(std::string(key), made);
    return made;
  }

  // The default asset folder: next to the executable (../assets from bin/),
  // else the build's own folder.
  static std::string FindAssetDir(const std::string& executablePath);

 private:
  std::string assetDir_;
  std::map<std::string, AudioClipPtr> clips_;
  std::map<std::string, TexturePtr> textures_;
  std::map<std::string, std::shared_ptr<void>, std::less<>> objects_;
};

}  // namespace engine
