#pragma once
// The numbered cube: a bevelled mesh whose height grows with its weight, the
// atlas cell that shows its owner and skin, and the number on its top (held by
// its first child). Recoloured by the shop through the board.
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class BeveledCube : public engine::Behaviour {
 public:
  // One atlas cell; the columns are colours and the rows skins.
  static constexpr float kAtlasCell = 0.125f;

  engine::Text* numberText = nullptr;

  void ChangeColorAccordingToSkinColor();
  void ChangeColorAccordingToSkinColorForPlayer();

  engine::MeshRenderer* Renderer() const;
};

}  // namespace game
