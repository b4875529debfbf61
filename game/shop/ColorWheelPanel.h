#pragma once
// The colour wheel: a press spins it one full turn plus one to six colour
// steps, and the player's cube colour moves on by the same steps when it
// stops. Presses during a spin are ignored, so the wheel always shows the
// colour in use.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ColorWheelPanel : public engine::Behaviour, public engine::PointerDownHandler {
 public:
  static constexpr int kColours = 8;
  static constexpr float kStepDegrees = 45.0f;
  static constexpr float kSpinSeconds = 1.0f;
  static constexpr int kMinSteps = 1;
  static constexpr int kMaxSteps = 6;

  static inline engine::Ref<ColorWheelPanel> instance;
  float offset = 22.5f;
  engine::RectTransform* rectTransformCircle = nullptr;
  engine::Curve animationCurve;
  // The colour changed (the shop's previews follow it).
  engine::Event<int> OnColourChange;

  // The wheel is placed as soon as its page is shown, so no frame draws it elsewhere.
  void Awake() override {
    instance = this;
    ArrangeInitialPosOfCircle();
  }
  void OnPointerDown(const engine::PointerEventData& event) override { RotateCircleWithRandom(); }

  void ArrangeInitialPosOfCircle();
  void RotateCircleWithRandom();
  // Spins by `steps` colour steps (1 to 6); what a press does after its draw.
  void Spin(int steps);
  void ChangeColorSkin(int index);

  bool Spinning() const { return spin_.IsActive(); }
  float Angle() const { return angle_; }
  // The colour a wheel turned by `degrees` points at.
  static int ColourAt(float degrees, float offset);

 private:
  void SetAngle(float degrees);
  float angle_ = 0.0f;
  engine::Tween spin_;
};

}  // namespace game
