#pragma once
// The game's UI sprites, from the generated atlas; a missing sprite logs once
// and draws as a plain tinted rectangle.
#include <memory>
#include <string>

#include "engine/ui/SpriteAtlas.h"

namespace game {

class GameSprites {
 public:
  static constexpr const char* kAtlasTexture = "Textures/UiAtlas.png";
  static constexpr const char* kAtlasIndex = "Textures/UiAtlas.json";

  // The atlas of the current runtime, loaded once.
  static std::shared_ptr<engine::SpriteAtlas> Atlas();
  static const engine::Sprite* Get(const std::string& name);
};

}  // namespace game
