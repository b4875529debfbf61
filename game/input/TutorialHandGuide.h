#pragma once
// Runs the tutorial hand the board asks for: a hand rises over the first cube
// left in the tray, glides to an empty tile, dips, and starts over, until the
// board hides it. Lives beside the board on the level template.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace game {

class Block;
class BlockGrid;

class TutorialHandGuide : public engine::Behaviour {
 public:
  static constexpr float kRiseSeconds = 0.5f;
  static constexpr float kGlideSeconds = 2.0f;
  static constexpr float kDipSeconds = 0.5f;
  static constexpr float kRiseY = 1.0f;
  static constexpr float kDipY = 0.8f;

  BlockGrid* grid = nullptr;  // handed in when the level is built

  void Awake() override;

  void ShowTutorialHandNew(bool isActive);
  void MovementOfFinger(Block* blockWithFinger);

  engine::GameObject* TutorialFinger() const { return createdTutorialFinger.Get(); }

 private:
  void Hide();

  engine::Ref<engine::GameObject> createdTutorialFinger;
  engine::Tween fingerTween;  // the step of the cycle now running
  // Bumped by every show and hide: a step of an older cycle that completes in
  // the same frame as a hide must not start the hand again.
  unsigned cycle_ = 0;
};

}  // namespace game
