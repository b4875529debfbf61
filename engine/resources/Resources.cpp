#include "engine/resources/Resources.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"

namespace engine {

Resources::Resources(std::string assetDir) : assetDir_(std::move(assetDir)) {}

std::string Resources::PathOf(const std::string& resourcePath) const { return assetDir_ + "/" + resourcePath; }

std::optional<std::string> Resources::LoadText(const std::string& resourcePath) {
  std::string path = PathOf(resourcePath);
  auto text = FileSystem::ReadWholeFile(path);
  if (!text) Log::Warning("resources: cannot read '" + path + "'");
  return text;
}

AudioClipPtr Resources::LoadClip(const std::string& resourcePath) {
  auto it = clips_.find(resourcePath);
  if (it != clips_.end()) return it->second;
  AudioClipPtr clip = AudioClip::Load(PathOf(resourcePath) + ".ogg", resourcePath);
  clips_[resourcePath] = clip;
  return clip;
}

// Reads no file; repeat counts only on the first request for a path, since later ones get the
// stored object unchanged.
TexturePtr Resources::LoadTexture(const std::string& resourcePath, bool repeat) {
  auto it = textures_.find(resourcePath);
  if (it != textures_.end()) return it->second;
  auto texture = std::make_shared<Texture>();
  texture->path = resourcePath;
  texture->repeat = repeat;
  textures_[resourcePath] = texture;
  return texture;
}

std::vector<std::string> Resources::TextureFiles() const {
  std::vector<std::string> files;
  for (const auto& [path, texture] : textures_) files.push_back(PathOf(path));
  return files;
}

std::string Resources::FindAssetDir(const std::string& executablePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  for (const fs::path& candidate : {exe.parent_path().parent_path() / "assets", exe.parent_path() / "assets"})
    if (fs::is_directory(candidate, ec)) return candidate.string();
  return CUBEFLOOD_DEFAULT_ASSET_DIR;
}

}  // namespace engine
