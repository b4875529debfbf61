#pragma once
// The two upgrades a level may buy before its first drop: every starting cube
// one heavier, and one more move (up to three). Prices start at 100 and rise
// by 100 per purchase of each kind; nothing carries over to the next level.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Saturating.h"

#include <vector>

namespace game {

class UpgradePanel : public engine::Behaviour {
 public:
  static constexpr int kPriceStep = 100;
  static constexpr int kWeightLimit = 10;  // the largest starting weight that may still grow
  static constexpr int kMoveLimit = 3;
  static constexpr float kFadeSeconds = 0.5f;

  static inline engine::Ref<UpgradePanel> instance;

  engine::GameObject* bg = nullptr;
  engine::Button* addWeightButton = nullptr;
  engine::Button* addCubeButton = nullptr;
  engine::Text* addWeightText = nullptr;
  engine::Text* addCubeText = nullptr;
  const engine::Sprite* availableBG = nullptr;
  const engine::Sprite* fullBG = nullptr;
  const engine::Sprite* disableBG = nullptr;
  // Everything that fades out once the first cube is dropped (buttons, icons, labels).
  std::vector<engine::Graphic*> fadeGraphics;

  static int AddWeightCost(int index) { return Saturating::Add(Saturating::Multiply(kPriceStep, index), kPriceStep); }
  static int AddCubeCost(int index) { return Saturating::Add(Saturating::Multiply(kPriceStep, index), kPriceStep); }

  void Awake() override;
  void Start() override;
  void AddWeightControl();
  void AddCubeControl();
  void ButtonControlsForTotalCoin();
  void TriggerAddWeightButton();
  void TriggerAddCubeButton();
  void InteractablesButtons(bool active);
  void DisableUpgradeButtons();
  // The first drop was taken back: the panel is back as it was before it.
  void RestoreUpgradeButtons();

 private:
  void SetButton(engine::Button* button, bool interactable, const engine::Sprite* sprite);
  int addWeightIndex = 0;
  int addCubeIndex = 0;
  std::vector<glm::vec4> shownColours_;  // fadeGraphics' colours before the fade
};

}  // namespace game
