#include "game/board/Extention.h"

#include <cstdio>
#include <memory>

#include "engine/app/Runtime.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BeveledCube.h"

namespace game {
namespace {

engine::RectTransform* Holder(engine::GameObject& go) {
  auto* cube = go.GetComponent<BeveledCube>();
  return cube ? cube->numberHolder : nullptr;
}

}  // namespace

void Extention::ChangeWeightText(engine::GameObject& go, int weight) {
  auto* cube = go.GetComponent<BeveledCube>();
  if (!cube || !cube->numberText) return;
  cube->numberText->SetText(std::to_string(weight));
  // Puts the text back at its anchor, so only the holder's movement sets how high the number
  // rides.
  if (auto* rt = cube->numberText->Rect()) rt->SetAnchoredPosition3D({0, 0, 0});
}

void Extention::ChangeWeightScale(engine::GameObject& go, int weight, float time) {
  float v = static_cast<float>(kHeightPerWeight * weight);
  auto* renderer = go.GetComponent<engine::MeshRenderer>();
  engine::RectTransform* holder = Holder(go);
  if (time == 0.0f) {
    if (renderer) renderer->SetBlendShapeWeight(0, v);
    if (holder) holder->SetAnchoredPosition3D({0, HolderHeight(v), 0});
    return;
  }
  engine::TweenManager& tweens = engine::Tweens();
  if (renderer)
    tweens
        .To([renderer] { return renderer->GetBlendShapeWeight(0); },
            [renderer](float h) { renderer->SetBlendShapeWeight(0, h); }, v, kAnimatedSeconds)
        .SetTarget(go.Id());
  if (holder) {
    auto h = std::make_shared<float>(0.0f);
    tweens
        .To([h] { return *h; },
            [h, holder](float value) {
              *h = value;
              holder->SetAnchoredPosition3D({0, HolderHeight(value), 0});
            },
            v, kAnimatedSeconds)
        .SetTarget(holder->Owner().Id());
  }
}

std::string Extention::ChangeFormatOfNumber(int price) {
  struct Step {
    int threshold;
    float divisor;
    const char* suffix;
  };
  // Ordered from largest to smallest, because the first threshold reached decides: 2,500,000 stops
  // at M and gives "2.50M", and 1500 gives "1.50K".
  static constexpr Step kSteps[] = {{1'000'000'000, 1e9f, "B"}, {1'000'000, 1e6f, "M"}, {1000, 1e3f, "K"}};
  for (const Step& s : kSteps) {
    if (price < s.threshold) continue;
    float q = static_cast<float>(price) / s.divisor;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%s", static_cast<double>(q), s.suffix);
    return buf;
  }
  // Amounts below 1000, negative ones included, are written in full.
  return std::to_string(price);
}

std::string Extention::ArrangePlayerName(const ScoreBoardLine*, BlockType type) {
  return std::string(DisplayName(type));
}

}  // namespace game
