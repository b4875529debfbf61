#include "game/ui/Bonus.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/LevelManager.h"

namespace game {
void Bonus::Start() {
  myAnimator = GetComponent<engine::Animator>();
  engine::Transform* parent = GetTransform().Parent();
  if (parent && parent->ChildCount() > 3) text = parent->GetChild(3).Owner().GetComponent<engine::Text>();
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
  multiplyCoin = score * state;
  if (text) text->SetText(std::to_string(multiplyCoin));
}

void Bonus::AnimPause() {
  if (myAnimator) myAnimator->speed = 0.0f;
}

}  // namespace game
