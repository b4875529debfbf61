#pragma once
// The victory screen: opens a moment after a win with the score and the
// level-complete sound; its button pays the score, advances the level, throws
// coins into the counter and reloads into the next level.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class VictoryPanel : public engine::Behaviour {
 public:
  static constexpr float kOpenDelaySeconds = 0.9f;
  static constexpr float kPulseSeconds = 0.25f;
  static constexpr float kPulseBackSeconds = 0.3f;
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kCountSeconds = 0.25f;
  static constexpr int kCoinCount = 50;
  static constexpr float kReloadDelaySeconds = 2.0f;

  // Where the screen's builder puts its parts: the content on the panel's
  // child 0, the button and the score on children 2 and 3 of the content.
  static constexpr int kContentChild = 0;
  static constexpr int kNextButtonChild = 2;
  static constexpr int kScoreChild = 3;

  static inline engine::Ref<VictoryPanel> instance;

  // Handed in when the screen is built.
  engine::GameObject* content = nullptr;
  engine::Button* nextButton = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Text* collectCaption = nullptr;  // names what the button pays
  engine::Text* titleText = nullptr;
  engine::Text* tieText = nullptr;  // empty unless the win was a tie

  void Awake() override;
  void Start() override;
  void Update() override;
  void VictoryCase();
  void CashTextAnimate(float duration);
  void CompleteButtonsHandleWithAdd();

 private:
  void ShowVerdict();
  engine::Routine Opening();
  engine::Routine Delay();
};

}  // namespace game
