#include "game/board/BeveledCube.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/MeshRenderer.h"
#include "game/board/Block.h"
#include "game/core/LevelManager.h"

namespace game {

engine::MeshRenderer* BeveledCube::Renderer() const { return GetComponent<engine::MeshRenderer>(); }

void BeveledCube::ChangeColorAccordingToSkinColor() {
  auto* parent = GetTransform().Parent();
  auto* tile = parent ? parent->Owner().GetComponent<Block>() : nullptr;
  if (!tile || !LevelManager::instance || !Renderer()) return;
  int x = LevelManager::instance->offsetIndexX;
  int t = static_cast<int>(tile->blockType);
  Renderer()->material().mainTextureOffset = {x * kAtlasCell + t * kAtlasCell, 0.0f};
}

void BeveledCube::ChangeColorAccordingToSkinColorForPlayer() {
  if (!LevelManager::instance || !Renderer()) return;
  float u = LevelManager::instance->offsetIndexX * kAtlasCell;
  float v = LevelManager::instance->offsetIndexY * kAtlasCell;
  Renderer()->material().mainTextureOffset = {u, v};
  char line[64];
  std::snprintf(line, sizeof line, "offSetY: %g", v);
  engine::Log::Info(line);
}

}  // namespace game
