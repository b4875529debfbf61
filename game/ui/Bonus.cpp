#include "game/ui/Bonus.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/core/LevelManager.h"

namespace game {
namespace {

constexpr int kZones[] = {2, 3, 4, 3, 2};
constexpr float kZoneWidth = 130.0f;
constexpr float kSweepSeconds = 1.6f;  // one way across the bar

}  // namespace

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

Bonus& Bonus::BuildBar(engine::RectTransform& group) {
  namespace pal = palette;
  const int zoneCount = static_cast<int>(std::size(kZones));
  const float barWidth = kZoneWidth * zoneCount;
  // 0: the bar with one coloured zone per multiplier.
  auto& bar = ui::Rect(group.GetTransform(), "Bar", {0.5f, 1.0f}, {barWidth + 16, 96}, {0, -20});
  ui::AddImage(bar, "pill", {0.16f, 0.2f, 0.36f, 1.0f}, true);
  const glm::vec4 zoneColours[] = {{0.31f, 0.78f, 0.43f, 1}, {0.25f, 0.55f, 1.0f, 1}, {1.0f, 0.59f, 0.16f, 1}};
  // 1: the zones' labels.
  auto& zones = ui::Rect(group.GetTransform(), "Zones", {0.5f, 1.0f}, {barWidth, 84}, {0, -26});
  for (int i = 0; i < zoneCount; ++i) {
    auto& z = ui::Rect(zones.GetTransform(), "Zone", {0.0f, 0.5f}, {kZoneWidth - 8, 76}, {4 + i * kZoneWidth, 0},
                       {0.0f, 0.5f});
    ui::AddImage(z, "rounded_white", zoneColours[kZones[i] - 2], true);
    auto& label = ui::Fill(z.GetTransform(), "x");
    ui::AddText(label, "x" + std::to_string(kZones[i]), 44, pal::kWhite);
    ui::AddShadow(label, pal::kTextShadow, {0, -3});
  }
  // 2: the sweeping marker, animated.
  auto& marker = ui::Rect(group.GetTransform(), "Marker", {0.5f, 1.0f}, {34, 130}, {0, -4});
  ui::AddImage(marker, "rounded_white", pal::kWhite, true);
  ui::AddShadow(marker, {0, 0, 0, 0.35f}, {0, -4});
  auto& animator = marker.Owner().AddComponent<engine::Animator>();
  auto& bonus = marker.Owner().AddComponent<Bonus>();
  // 3: the bonus amount.
  auto& amount = ui::Rect(group.GetTransform(), "Amount", {0.5f, 0.0f}, {600, 90}, {0, 10});
  ui::AddText(amount, "0", 64, pal::kInk).rich = true;

  // Over one clip the marker goes right across the bar and back; it starts in
  // the first zone, where the multiplier is its initial 2.
  engine::RectTransform* m = &marker;
  float left = -barWidth * 0.5f + kZoneWidth * 0.5f, right = -left;
  engine::AnimationClip& clip = animator.clip;
  clip.name = "Bonus Sweep";
  clip.length = kSweepSeconds * 2;
  clip.loop = true;
  engine::AnimationTrack track;
  track.curve = engine::Curve::FromPoints({{0, left}, {kSweepSeconds, right}, {kSweepSeconds * 2, left}});
  track.apply = [m](float x) { m->SetAnchoredPosition({x, m->AnchoredPosition().y}); };
  clip.tracks.push_back(track);
  Bonus* b = &bonus;
  auto timeAt = [&](float x, bool outward) {
    float f = (x - left) / (right - left);
    return outward ? f * kSweepSeconds : kSweepSeconds * (2 - f);
  };
  for (int i = 1; i < zoneCount; ++i) {
    float boundary = -barWidth * 0.5f + i * kZoneWidth;
    bool up = kZones[i] > kZones[i - 1];
    clip.events.push_back({timeAt(boundary, true), [b, up] { up ? b->IndexUp() : b->IndexDown(); }});
  }
  for (int i = zoneCount - 1; i >= 1; --i) {
    float boundary = -barWidth * 0.5f + i * kZoneWidth;
    bool up = kZones[i - 1] > kZones[i];
    clip.events.push_back({timeAt(boundary, false), [b, up] { up ? b->IndexUp() : b->IndexDown(); }});
  }
  std::sort(clip.events.begin(), clip.events.end(), [](const auto& a, const auto& c) { return a.time < c.time; });
  return bonus;
}

}  // namespace game
