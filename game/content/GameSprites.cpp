/*
 * Looks UI sprites up by name in one of two atlases, each parsed from a JSON index and paired with
 * its texture through the runtime's resource cache.
 */
#include "game/content/GameSprites.h"

#include "engine/app/Runtime.h"

namespace game {

std::shared_ptr<engine::SpriteAtlas> GameSprites::Load(const char* index, const char* texture) {
  engine::Resources& res = engine::Runtime::Get().Res();
  return res.GetOrCreate<engine::SpriteAtlas>(index, [&res, index, texture]() -> std::shared_ptr<engine::SpriteAtlas> {
    // An index that cannot be read reaches the parser as empty text.
    std::string text = res.LoadText(index).value_or("");
    return engine::SpriteAtlas::Parse(text, res.PathOf(index), res.LoadTexture(texture));
  });
}

std::shared_ptr<engine::SpriteAtlas> GameSprites::Atlas() { return Load(kAtlasIndex, kAtlasTexture); }

const engine::Sprite* GameSprites::Get(const std::string& name) { return Atlas()->Get(name); }

const engine::Sprite* GameSprites::GetSplash(const std::string& name) {
  return Load(kSplashIndex, kSplashTexture)->Get(name);
}

}  // namespace game
