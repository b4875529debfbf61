#include "engine/scene/AssetPreload.h"

#include "engine/platform/Threads.h"

namespace engine {

AssetPreload::AssetPreload(const std::vector<std::string>& texturePaths, const std::string& fontPath) {
  font_ = std::async(Threads::kAsyncLaunch, [fontPath] { return Font::Load(fontPath); });
  for (const std::string& path : texturePaths)
    if (!images_.count(path))
      images_[path] = std::async(Threads::kAsyncLaunch, [path] { return PixelImage::LoadRgba(path); });
}

std::optional<PixelImage> AssetPreload::TakeImage(const std::string& path) {
  auto it = images_.find(path);
  if (it == images_.end()) return std::nullopt;
  std::optional<PixelImage> image = it->second.get();
  images_.erase(it);
  return image;
}

}  // namespace engine
