#include "game/board/BeveledCube.h"

#include <cstdio>

#include "engine/app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Block.h"

namespace game {

engine::MeshRenderer* BeveledCube::Renderer() const { return GetComponent<engine::MeshRenderer>(); }

void BeveledCube::ShowLook(const CubeLook& look) {
  if (engine::MeshRenderer* r = Renderer()) r->material().mainTextureOffset = look.TextureOffset();
  ShowSymbol(look);
}

void BeveledCube::ShowSymbol(const CubeLook& look) {
  constexpr glm::vec2 kSymbolSize{30, 30};
  constexpr glm::vec2 kSymbolInset{4, -4};
  // The whole symbol object goes, and the member is cleared so that a later look creates a new one
  // instead of writing to a destroyed image.
  if (!look.showSymbol || !look.symbol) {
    if (symbol) engine::Destroy(symbol->Owner());
    symbol = nullptr;
    return;
  }
  // Created on first need and then reused: a second look only swaps the sprite. Without a
  // numberHolder no symbol appears.
  if (!symbol && numberHolder) {
    // In the corner of the top face, where the number leaves room.
    engine::GameObject& o = Owner().GetWorld().CreateObject("Symbol", &numberHolder->GetTransform());
    o.AddComponent<engine::RectTransform>().Place({0.0f, 1.0f}, kSymbolSize, kSymbolInset, {0.0f, 1.0f});
    symbol = &o.AddComponent<engine::Image>();
    symbol->raycastTarget = false;
  }
  if (symbol) symbol->sprite = look.symbol;
}

void BeveledCube::ChangeColorAccordingToSkinColor() {
  // The type comes from the Block on the parent object; with no parent or no Block there, the cube
  // keeps its present look.
  auto* parent = GetTransform().Parent();
  auto* tile = parent ? parent->Owner().GetComponent<Block>() : nullptr;
  if (!tile) return;
  ShowLook(CubeLook::Current(tile->Type()));
}

void BeveledCube::ChangeColorAccordingToSkinColorForPlayer() {
  CubeLook look = CubeLook::Current(BlockType::Player);
  ShowLook(look);
  char line[64];
  std::snprintf(line, sizeof line, "offSetY: %g", look.TextureOffset().y);
  engine::Log::Info(line);
}

}  // namespace game
