#pragma once
// The sprites of one packed atlas texture, read from its JSON index (pixel
// rectangles measured from the image's top, 9-slice borders, optional pivot).
// Asking for a sprite the atlas lacks logs once and gives a plain white sprite.
#include <map>
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  // Reads the index text; errors are logged with the index's path.
  static std::unique_ptr<SpriteAtlas> Parse(const std::string& indexText, const std::string& indexPath,
                                            TexturePtr texture);
  const Sprite* Get(const std::string& name) const;
  bool Has(const std::string& name) const { return sprites_.count(name) != 0; }
  const TexturePtr& GetTexture() const { return texture_; }
  size_t Count() const { return sprites_.size(); }

 private:
  TexturePtr texture_;
  std::string path_;
  std::map<std::string, Sprite> sprites_;
  mutable std::map<std::string, Sprite> missing_;
};

}  // namespace engine
