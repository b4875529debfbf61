#include "game/content/GameSprites.h"

#include "engine/app/Runtime.h"

namespace game {

std::shared_ptr<engine::SpriteAtlas> GameSprites::Atlas() {
  engine::Resources& res = engine::Runtime::Get().Res();
  return res.GetOrCreate<engine::SpriteAtlas>(kAtlasIndex, [&res]() -> std::shared_ptr<engine::SpriteAtlas> {
    std::string text = res.LoadText(kAtlasIndex).value_or("");
    return engine::SpriteAtlas::Parse(text, res.PathOf(kAtlasIndex), res.LoadTexture(kAtlasTexture));
  });
}

const engine::Sprite* GameSprites::Get(const std::string& name) { return Atlas()->Get(name); }

}  // namespace game
