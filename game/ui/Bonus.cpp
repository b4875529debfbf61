#include "game/ui/Bonus.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/LevelManager.h"
#include "game/core/Saturating.h"

namespace game {
void Bonus::Start() {
  myAnimator = GetComponent<engine::Animator>();
  SetCoin();
}

void Bonus::IndexUp() {
  state += 1;
  SetCoin();
}

void Bonus::IndexDown() {
  state -= 1;
  SetCoin();
}

void Bonus::SetCoin() {
  int score = LevelManager::instance ? LevelManager::instance->totalScore : 0;
  multiplyCoin = Saturating::Multiply(score, state);
  if (text) text->SetText(std::to_string(multiplyCoin));
}

void Bonus::AnimPause() {
  // A speed of zero holds the animation at its present frame.
  if (myAnimator) myAnimator->speed = 0.0f;
}

}  // namespace game
