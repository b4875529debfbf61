#pragma once
// The top bar's row of move icons: one per move of the level in the player's
// colour, each marked as its move is used, the row fading away as the spread
// starts. It listens to the board of the level being played.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

class MovePanel : public engine::Behaviour {
 public:
  static constexpr float kUsedMarkSeconds = 0.2f;
  static constexpr float kFadeSeconds = 0.3f;

  // Handed in when the bar is built: the row (hidden until play starts, so
  // this lives on the bar that holds it), the icons in order, the used mark of
  // each, and the row's own image.
  engine::GameObject* row = nullptr;
  std::vector<engine::Image*> icons;
  std::vector<engine::GameObject*> usedMarks;
  engine::Image* background = nullptr;

  void Start() override;

  void ColourIcons(int moves);
  void MarkUsed(int moveIndex);
  void MarkFree(int moveIndex);
  void FadeOut();
};

}  // namespace game
