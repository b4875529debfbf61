#pragma once
// The victory screen: opens a moment after a win with the score and the
// level-complete sound and the stars won; its button pays the score, advances
// the level, throws coins into the counter and reloads into the next level. A
// replay pays its reduced share (on a new best only), keeps the level, and
// reloads into the map.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/StarRow.h"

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
  static constexpr float kStarsDelaySeconds = 0.2f;  // after the card shows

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
  StarRow* earnedStars = nullptr;   // this win's stars
  StarRow* bestStars = nullptr;     // the level's best, this win included
  engine::Text* bestCaption = nullptr;

  // This win's stars: 1 to 3 by the margin against the level's star margins
  // (1 when the screen was opened with no result, by the testers' key).
  int StarsEarned() const;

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
  void ShowStars();
  int stars_ = 0;
  int bestBefore_ = 0;  // the level's best stars before this win
};

}  // namespace game
