#include "game/shop/ColorWheelPanel.h"

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/board/BlockGrid.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace game {
namespace {
// A stored index outside the wheel (an old or edited store) counts round it.
int Wrap(int index) {
  return ((index % ColorWheelPanel::kColours) + ColorWheelPanel::kColours) % ColorWheelPanel::kColours;
}
}  // namespace

void ColorWheelPanel::SetAngle(float degrees) {
  angle_ = degrees;
  if (rectTransformCircle) rectTransformCircle->GetTransform().SetLocalEulerAngles({0, 0, degrees});
}

void ColorWheelPanel::ArrangeInitialPosOfCircle() {
  SetAngle(static_cast<float>(GameManager::ColorIndex()) * kStepDegrees + offset);
}

int ColorWheelPanel::ColourAt(float degrees, float offset) {
  return Wrap(static_cast<int>(std::lround((degrees - offset) / kStepDegrees)));
}

void ColorWheelPanel::RotateCircleWithRandom() {
  // A second spin would draw from the same stored index and leave the wheel
  // pointing at another colour than the one applied.
  if (Spinning()) return;
  engine::Log::Info("çark dönecek");
  Spin(engine::Runtime::Get().Rand().Range(kMinSteps, kMaxSteps + 1));
}

void ColorWheelPanel::Spin(int steps) {
  if (Spinning()) return;
  int next = Wrap(steps + GameManager::ColorIndex());
  // Whole turns already made are dropped so the angle stays small; the look is the same.
  float z = std::fmod(angle_, 360.0f);
  SetAngle(z);
  ColorWheelPanel* self = this;
  spin_ = engine::Tweens()
              .ToAngles([self] { return glm::vec3(0, 0, self->angle_); }, [self](glm::vec3 e) { self->SetAngle(e.z); },
                        {0, 0, z + static_cast<float>(steps) * kStepDegrees + 360.0f}, kSpinSeconds,
                        engine::RotateMode::FastBeyond360)
              .SetTarget(Owner().Id())
              .OnComplete([self, next] {
                engine::Log::Info("dönme bitti");
                self->ChangeColorSkin(next);
              });
  if (!animationCurve.Empty()) spin_.SetEase(animationCurve);
}

void ColorWheelPanel::ChangeColorSkin(int index) {
  engine::Log::Info("Level Managerda ListenShopSkin index" + std::to_string(index));
  GameManager::SetColorIndex(index);
  if (LevelManager::instance) LevelManager::instance->offsetIndexX = GameManager::ColorIndex();
  if (BlockGrid* grid = BlockGrid::instance.Get()) {
    grid->TriggerInitialBeveledCubeColorChange();
    grid->UpperPanelColor();
  }
  OnColourChange.Raise(index);
}

}  // namespace game
