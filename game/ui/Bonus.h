#pragma once
// The victory screen's bonus bar: a marker sweeps over multiplier zones and
// its animation steps the multiplier; the bar shows the score times it. The
// payout itself never uses it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class Bonus : public engine::Behaviour {
 public:
  static inline engine::Ref<Bonus> instance;
  int state = 2;
  int multiplyCoin = 0;
  engine::Text* text = nullptr;  // the bonus amount, handed in when the bar is built

  void Awake() override { instance = this; }
  void Start() override;
  void IndexUp();
  void IndexDown();
  void SetCoin();
  void AnimPause();

 private:
  engine::Animator* myAnimator = nullptr;
};

}  // namespace game
