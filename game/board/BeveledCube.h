#pragma once
// The numbered cube: a bevelled mesh whose height grows with its weight, the
// atlas cell that shows its owner and skin, and the number on its top (in the
// number holder). Recoloured by the shop through the board.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CubeLook.h"

namespace engine {
class MeshRenderer;
class RectTransform;
}  // namespace engine

namespace game {

class BeveledCube : public engine::Behaviour {
 public:
  static constexpr float kAtlasCell = CubeLook::kAtlasCell;

  engine::Text* numberText = nullptr;
  static constexpr int kNumberHolderChild = 0;    // numberHolder is the cube's first child
  engine::RectTransform* numberHolder = nullptr;  // rides on top of the cube, holding the number
  // The owner's symbol beside the number, made only while colour-blind play
  // is on: a board has thousands of cubes, and an object kept hidden on each
  // would still be visited every frame.
  engine::Image* symbol = nullptr;

  void ChangeColorAccordingToSkinColor();
  void ChangeColorAccordingToSkinColorForPlayer();
  void ShowLook(const CubeLook& look);

  // The look's owner symbol only (the texture stays as it is).
  void ShowSymbol(const CubeLook& look);

  engine::MeshRenderer* Renderer() const;
};

}  // namespace game
