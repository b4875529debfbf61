#pragma once
// The slow motion after the last move: a looping sound starts and the game's
// time scale eases from 0.4 back to 1, the loop's pitch following it, until
// the resolution stops it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"

namespace game {

class AudioContinously : public engine::Behaviour {
 public:
  static constexpr float kStartSpeed = 0.4f;
  static constexpr float kEaseSeconds = 0.7f;

  static inline engine::Ref<AudioContinously> instance;
  engine::Curve animCurve;

  void Awake() override { instance = this; }
  // Listens to the level's board: the spread starts the loop, the end stops it.
  void Start() override;
  void OnDestroy() override;
  void PlayWithLoop();
  void StopWithLoop();

 private:
  engine::Tween scaleTime;
};

}  // namespace game
