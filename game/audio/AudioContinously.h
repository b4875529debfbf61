#pragma once
// The slow motion after the last move: a looping sound starts and the game's
// time scale eases from 0.4 back to 1, the loop's pitch following it, until
// the resolution stops it. A tap during the spread or the counting hurries
// the rest: the game runs kHurrySpeed times faster, on top of the slow
// motion (whose pitch keeps following its own ease), until the result is out.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"

namespace game {

class InputPanel;

class AudioContinously : public engine::Behaviour {
 public:
  static constexpr float kStartSpeed = 0.4f;
  static constexpr float kEaseSeconds = 0.7f;
  static constexpr float kHurrySpeed = 3.0f;

  static inline engine::Ref<AudioContinously> instance;
  engine::Curve animCurve;
  InputPanel* tapSurface = nullptr;  // handed in when the scene is built: its taps hurry the flood

  void Awake() override { instance = this; }
  // Listens to the level's board: the spread starts the loop, the end stops it.
  void Start() override;
  void OnDestroy() override;
  void PlayWithLoop();
  void StopWithLoop();
  // From the spread's start until the result is decided: the rest runs faster.
  void Hurry();
  bool Hurried() const { return hurry_ != 1.0f; }

 private:
  void ApplyScale();
  void EndHurry();

  engine::Tween scaleTime;
  float slow_ = 1.0f;   // the slow motion's own factor
  float hurry_ = 1.0f;  // the tap's factor, multiplied in
  bool hurryOpen_ = false;
};

}  // namespace game
