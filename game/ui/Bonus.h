#pragma once
// The victory screen's bonus bar: a marker sweeps over multiplier zones and
// its animation steps the multiplier; the bar shows the score times it. The
// payout itself never uses it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

namespace game {

class Bonus : public engine::Behaviour {
 public:
  static inline engine::Ref<Bonus> instance;
  int state = 2;
  int multiplyCoin = 0;

  void Awake() override { instance = this; }
  void Start() override;
  void IndexUp();
  void IndexDown();
  void SetCoin();
  void AnimPause();

  // Builds the bar under `group`: the zones, the marker with this behaviour
  // and its animation, and the bonus text as the group's child 3.
  static Bonus& BuildBar(engine::RectTransform& group);

 private:
  engine::Animator* myAnimator = nullptr;
  engine::Text* text = nullptr;
};

}  // namespace game
