#pragma once
// The game's UI sprites, from the generated atlases; a missing sprite logs
// once and draws as a plain tinted rectangle.
#include <memory>
#include <string>

#include "engine/ui/SpriteAtlas.h"

namespace game {

class GameSprites {
 public:
  static constexpr const char* kAtlasTexture = "Textures/UiAtlas.png";
  static constexpr const char* kAtlasIndex = "Textures/UiAtlas.json";
  // The splash's few sprites have an atlas of their own, so the first frame
  // uploads kilobytes instead of the whole UI atlas.
  static constexpr const char* kSplashTexture = "Textures/SplashAtlas.png";
  static constexpr const char* kSplashIndex = "Textures/SplashAtlas.json";

  // The atlas of the current runtime, loaded once.
  static std::shared_ptr<engine::SpriteAtlas> Atlas();
  static const engine::Sprite* Get(const std::string& name);
  static const engine::Sprite* GetSplash(const std::string& name);

 private:
  static std::shared_ptr<engine::SpriteAtlas> Load(const char* index, const char* texture);
};

}  // namespace game
