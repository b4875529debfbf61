#pragma once
// The panel at the screen edge with the shop and map buttons; it slides away on the
// first drag and stays away until the scene reloads.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace game {

class SidePanel : public engine::Behaviour {
 public:
  static constexpr float kSlideX = -350.0f;
  static constexpr float kSlideSeconds = 1.0f;

  static inline engine::Ref<SidePanel> instance;
  engine::GameObject* bg = nullptr;
  engine::Button* shopButton = nullptr;
  engine::Button* mapButton = nullptr;  // opens the level map; goes with the panel

  void Awake() override { instance = this; }
  void Start() override;
  void OpenShopButton();
  void CloseSidePanel();
  // Kept for its callers: once out, the panel stays out until the next level.
  void SliderSidePanel() {}

 private:
  engine::Tween slideSidePanel;
};

}  // namespace game
