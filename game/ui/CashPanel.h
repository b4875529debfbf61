#pragma once
// The coin counter: it counts to every change of the balance with a short
// pulse, and on a victory payout throws coins that fly into its icon. It is
// laid out to the amount it shows: the panel grows to the left, the amount
// keeps clear of the icon even at the pulse's full size, and an amount too
// long for the widest panel is set smaller.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class CashPanel : public engine::Behaviour {
 public:
  static constexpr float kPulseScale = 1.25f;
  static constexpr float kPulseSeconds = 0.25f;
  static constexpr float kPulseBackSeconds = 0.3f;
  static constexpr float kCountSeconds = 0.25f;
  static constexpr float kBurstSeconds = 1.0f;
  static constexpr float kBurstRadiusMin = 20.0f;
  static constexpr float kBurstRadiusMax = 110.0f;
  static constexpr float kBurstSpread = 3.0f;
  static constexpr float kHomeSecondsMin = 0.2f;
  static constexpr float kHomeSecondsMax = 0.5f;
  static constexpr int kSetCoinMin = 50;
  static constexpr int kSetCoinMax = 2999;

  static inline engine::Ref<CashPanel> instance;
  static inline int levelMoney = 0;

  engine::Text* cashText = nullptr;
  engine::Image* cashImage = nullptr;
  engine::Curve cashSendCurve;
  int currentCashAmount = 0;
  // The layout, from the screen's builder: the panel (anchored at its right
  // edge), its narrowest and widest, the room right of the amount and
  // between the icon and the amount.
  engine::RectTransform* panel = nullptr;
  float minWidth = 0.0f;
  float maxWidth = 0.0f;
  float amountRightPad = 0.0f;
  float amountGap = 0.0f;

  void Awake() override { instance = this; }
  void Start() override;
  void CashTextAnimate();
  void SendImage(engine::GameObject& startPos, int count);
  static void SetCoin(int coin);
  // Fits the panel and the amount to the label's current text.
  void FitToAmount();

 private:
  engine::Tween currentCashTween;
  float amountFontSize_ = 0.0f;  // as built; a long amount is set smaller than this
};

}  // namespace game
