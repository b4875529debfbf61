#include "game/board/BeveledCube.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/MeshRenderer.h"
#include "game/board/Block.h"

namespace game {

engine::MeshRenderer* BeveledCube::Renderer() const { return GetComponent<engine::MeshRenderer>(); }

void BeveledCube::ShowLook(const CubeLook& look) {
  if (engine::MeshRenderer* r = Renderer()) r->material().mainTextureOffset = look.TextureOffset();
}

void BeveledCube::ChangeColorAccordingToSkinColor() {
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
