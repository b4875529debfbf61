#include "game/shop/SlotPreview.h"

namespace game {

void SlotPreview::ShowCube(const engine::TexturePtr& atlas, const CubeLook& look) {
  glm::vec2 lo = look.TextureOffset();
  // A small inset keeps bilinear filtering inside the cell.
  constexpr float kInset = CubeLook::kAtlasCell * 0.04f;
  sprite_.texture = atlas;
  sprite_.uv = {lo.x + kInset, lo.y + kInset, lo.x + CubeLook::kAtlasCell - kInset,
                lo.y + CubeLook::kAtlasCell - kInset};
  Apply();
}

void SlotPreview::ShowTexture(const engine::TexturePtr& texture) {
  sprite_.texture = texture;
  sprite_.uv = {0, 0, 1, 1};
  Apply();
}

void SlotPreview::Apply() {
  sprite_.size = {0, 0};
  for (engine::Image* image : images)
    if (image) image->sprite = &sprite_;
}

}  // namespace game
