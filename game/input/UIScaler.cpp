#include "game/input/UIScaler.h"

#include <cmath>

#include "engine/app/Device.h"
#include "engine/ui/CanvasScaler.h"

namespace game {
namespace {

struct Row {
  float below;  // aspects under this take the row
  glm::vec2 reference;
};
// Height over width, lowest first.
constexpr Row kRows[] = {
    {1.35f, {2048, 2732}},
    {1.62f, {1920, 3072}},
    {1.8f, {1404, 2496}},
    {2.2f, {1242, 2688}},
};

}  // namespace

std::optional<glm::vec2> UIScaler::ReferenceFor(int screenWidth, int screenHeight) {
  float a = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  // A zero width makes the ratio infinite or undefined: keep what is authored.
  if (!std::isfinite(a)) return std::nullopt;
  for (const Row& r : kRows)
    if (a < r.below) return r.reference;
  return std::nullopt;
}

void UIScaler::ScreenResolutionArranger() {
  auto* scaler = GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  if (auto reference = ReferenceFor(engine::Device::ScreenWidth(), engine::Device::ScreenHeight()))
    scaler->referenceResolution = *reference;
}

}  // namespace game
