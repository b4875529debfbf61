#pragma once
// The lose screen: pays a quarter of the player's total at once, shows itself
// with the failure sound a moment later, and replays the level from its button.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {

class LosePanel : public engine::Behaviour {
 public:
  static constexpr float kShowDelaySeconds = 0.1f;
  static constexpr float kReloadDelaySeconds = 1.0f;

  // What the player sees is the panel's first three children, the last
  // holding the button.
  static constexpr int kScreenChildren = 3;
  static constexpr int kButtonChild = 2;

  static inline engine::Ref<LosePanel> instance;

  // Handed in when the screen is built: what shows it, and its button.
  std::vector<engine::GameObject*> screen;
  engine::Button* button = nullptr;
  engine::Text* titleText = nullptr;
  engine::Text* messageText = nullptr;
  engine::Text* consolationText = nullptr;

  // Within this share of the winner's total, a loss is a near miss.
  static constexpr float kNearMissShare = 0.2f;

  void Awake() override;
  void Start() override;
  void LoseCase();
  void CompleteButtonsHandle();

 private:
  engine::Routine LoseCaseDelay();
  engine::Routine DelayForBuild2();
  void ShowVerdict(int consolation);
};

}  // namespace game
