#pragma once
// The settings window: sound, vibration and colour-blind toggles that write
// their switches at the press, the version label, and the buttons that open
// and close it.
// The window and its images are handed in when the scene is built.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class SettingsPanel : public engine::Behaviour {
 public:
  // The window, shown by the settings button and hidden by the exit button.
  static constexpr int kWindowChild = 0;  // p_settings is the panel's first child
  engine::GameObject* p_settings = nullptr;
  engine::Image* b_vibImage = nullptr;
  engine::Image* b_soundImage = nullptr;
  engine::Image* b_colorBlindImage = nullptr;  // owner shapes beside the numbers
  const engine::Sprite* onSprite = nullptr;
  const engine::Sprite* offSprite = nullptr;
  engine::Text* versionText = nullptr;

  void Start() override;

  void FieldsArranger();
  void SetStartButtons();

  void SettingsButtonHandleEvent();
  void ExitButtonHandleEvent();
  void VibrationButtonHandleEvent();
  void SoundButtonHandleEvent();
  void ColorBlindButtonHandleEvent();

 private:
  void Show(engine::Image* image, bool on) const;
};

}  // namespace game
