#include "engine/scene/AssetPreload.h"

#include "engine/core/FreedMemory.h"
#include "engine/core/Threads.h"
#include "engine/render/Etc1Image.h"
#include "engine/text/FontAtlasFile.h"

namespace engine {

AssetPreload::AssetPreload(const std::vector<std::string>& texturePaths, const std::string& fontPath,
                           const std::string& fontAtlasPath) {
  font_ = std::async(Threads::kAsyncLaunch, [fontPath, fontAtlasPath] {
    return fontAtlasPath.empty() ? Font::Load(fontPath) : FontAtlasFile::LoadOrBuild(fontAtlasPath, fontPath);
  });
  Add(texturePaths);
}

void AssetPreload::Add(const std::vector<std::string>& texturePaths) {
  for (const std::string& path : texturePaths)
    if (!images_.count(path) && !Etc1Image::IsEtc1Path(path))  // read as it is, at upload
      images_[path] = std::async(Threads::kAsyncLaunch, [path] {
        std::optional<PixelImage> image = PixelImage::LoadRgba(path);
        if (image) image->BuildMips();  // off the render thread; unused levels cost only this thread's time
        return image;
      });
}

std::optional<PixelImage> AssetPreload::TakeImage(const std::string& path) {
  auto it = images_.find(path);
  if (it == images_.end()) return std::nullopt;
  std::optional<PixelImage> image = it->second.get();
  images_.erase(it);
  return image;
}

void AssetPreload::DropUnused() {
  if (images_.empty()) return;
  images_.clear();
  FreedMemory::ReturnToSystem();  // they were decoded into the worker threads' arenas
}

}  // namespace engine
