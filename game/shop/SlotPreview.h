#pragma once
// A picture in the shop drawn straight from a game texture: one cell of the
// cube atlas (a skin in a colour) or a whole board theme. It owns the sprite
// its images share, so every image it is handed shows the same cell.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/board/CubeLook.h"

namespace game {

class SlotPreview : public engine::Behaviour {
 public:
  // The images that show the picture (a cube's top and its darker side, say).
  std::vector<engine::Image*> images;

  // The atlas cell of `look` on `atlas`.
  void ShowCube(const engine::TexturePtr& atlas, const CubeLook& look);
  // The whole of `texture`.
  void ShowTexture(const engine::TexturePtr& texture);
  const engine::Sprite& Shown() const { return sprite_; }

 private:
  void Apply();
  engine::Sprite sprite_;
};

}  // namespace game
