#pragma once
// The coin counter: it counts to every change of the balance with a short
// pulse, and on a victory payout throws coins that fly into its icon.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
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

  void Awake() override { instance = this; }
  void Start() override;
  void CashTextAnimate();
  void SendImage(engine::GameObject& startPos, int count);
  static void SetCoin(int coin);

 private:
  engine::Tween currentCashTween;
};

}  // namespace game
