#include "game/ui/CashPanel.h"

#include <algorithm>
#include <memory>

#include "engine/app/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/board/Extention.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Saturating.h"

namespace game {

void CashPanel::Start() {
  if (cashText) amountFontSize_ = cashText->fontSize;
  currentCashAmount = GameManager::TotalCoin();
  CashTextAnimate();
  if (LevelManager::instance) LevelManager::instance->OnTotalCoinChange.Subscribe(*this, [this] { CashTextAnimate(); });
}

void CashPanel::CashTextAnimate() {
  if (!cashText) return;
  engine::Transform& t = cashText->GetTransform();
  engine::Scale(t, kPulseScale, kPulseSeconds).OnComplete([&t] { engine::Scale(t, 1.0f, kPulseBackSeconds); });
  currentCashTween.Kill(false);
  auto counter = std::make_shared<int>(currentCashAmount);
  currentCashTween = engine::Tweens()
                         .To([counter] { return *counter; },
                             [counter, this](int v) {
                               *counter = v;
                               cashText->SetText(Extention::ChangeFormatOfNumber(v));
                               FitToAmount();
                             },
                             GameManager::TotalCoin(), kCountSeconds)
                         .SetTarget(Owner().Id())
                         .OnComplete([this] { currentCashAmount = GameManager::TotalCoin(); });
}

void CashPanel::SendImage(engine::GameObject& startPos, int count) {
  AudioManager::Play(AudioClipName::VictoryPanelMovingCoin);
  if (!cashImage) return;
  engine::Random& rng = engine::Runtime::Get().Rand();
  glm::vec3 start = startPos.GetTransform().Position();
  engine::Transform& icon = cashImage->GetTransform();
  // The icon's object is the coin's recipe: a copy of its image and size.
  engine::Template coinRecipe{"Coin", [this](engine::GameObject& coin) {
                                auto& rt = coin.AddComponent<engine::RectTransform>();
                                if (auto* src = cashImage->Rect()) rt.SetSizeDelta(src->Size());
                                auto& img = coin.AddComponent<engine::Image>();
                                img.sprite = cashImage->sprite;
                                img.color = cashImage->color;
                                img.raycastTarget = false;
                              }};
  for (int i = 0; i < count; ++i) {
    engine::GameObject& coin = engine::Instantiate(coinRecipe, &GetTransform());
    engine::Transform& ct = coin.GetTransform();
    ct.SetPosition(start);
    glm::vec2 uv = rng.InsideUnitCircle();
    float r = rng.Range(kBurstRadiusMin, kBurstRadiusMax);
    // A circle point of (0.5, 0) with r = 100 lands 0.5 * 100 * 3 = 150 units to the left; the
    // farthest burst is 330 units.
    glm::vec3 burst{start.x - uv.x * r * kBurstSpread, start.y - uv.y * r * kBurstSpread, 0.0f};
    float home = rng.Range(kHomeSecondsMin, kHomeSecondsMax);
    engine::Tween out = engine::Move(ct, burst, kBurstSeconds);
    if (!cashSendCurve.Empty()) out.SetEase(cashSendCurve);
    // The icon's position is read when the burst ends, so the coin aims at where the icon is then.
    // The differing flight times spread out the arrivals.
    out.OnComplete([&ct, &icon, &coin, home] {
      engine::Move(ct, icon.Position(), home).OnComplete([&coin] { coin.SetActive(false); });
    });
    CashTextAnimate();
  }
}

void CashPanel::FitToAmount() {
  engine::RectTransform* label = cashText ? cashText->Rect() : nullptr;
  engine::RectTransform* icon = cashImage ? cashImage->Rect() : nullptr;
  if (!panel || !label || !icon || maxWidth <= 0.0f) return;
  // The pulse scales the amount about its centre: at its peak it reaches
  // this much further left than at rest, per unit of width.
  constexpr float kPulseReach = (kPulseScale - 1.0f) * 0.5f;
  const float iconRight = icon->AnchoredPosition().x + icon->Size().x * (1.0f - icon->Pivot().x);
  const float fixed = iconRight + amountGap + amountRightPad;
  cashText->fontSize = amountFontSize_;
  float width = engine::Runtime::Get().Ui().PreferredSize(*cashText).x;
  const float room = (maxWidth - fixed) / (1.0f + kPulseReach);
  if (width > room && width > 0.0f) {
    cashText->fontSize = amountFontSize_ * room / width;
    width = room;
  }
  const float panelWidth = std::clamp(fixed + width * (1.0f + kPulseReach), minWidth, maxWidth);
  panel->KeepChildrenAnchored([&] { panel->SetSizeDelta({panelWidth, panel->SizeDelta().y}); });
  label->SetSizeDelta({width, label->SizeDelta().y});
  label->SetAnchoredPosition({-amountRightPad - width * (1.0f - label->Pivot().x), label->AnchoredPosition().y});
}

void CashPanel::SetCoin(int coin) {
  levelMoney = std::clamp(coin, kSetCoinMin, kSetCoinMax);
  GameManager::SetTotalCoin(Saturating::Add(GameManager::TotalCoin(), levelMoney));
}

}  // namespace game
