#include "game/audio/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/GameInfo.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace game {

void SettingsPanel::Start() {
  FieldsArranger();
  SetStartButtons();
}

void SettingsPanel::FieldsArranger() {
  if (versionText) versionText->SetText(std::string("v") + GameVersion());
}

// A switch is on only when its stored value is exactly 1; anything else shows
// off, and the next press turns it on.
void SettingsPanel::SetStartButtons() {
  Show(b_vibImage, GameManager::Vibration() == 1);
  Show(b_soundImage, GameManager::Sound() == 1);
  Show(b_colorBlindImage, GameManager::ColorBlind() == 1);
}

void SettingsPanel::SettingsButtonHandleEvent() {
  if (p_settings) p_settings->SetActive(true);
}

void SettingsPanel::ExitButtonHandleEvent() {
  if (p_settings) p_settings->SetActive(false);
}

void SettingsPanel::VibrationButtonHandleEvent() {
  bool on = GameManager::Vibration() != 1;
  GameManager::SetVibration(on ? 1 : 0);
  Show(b_vibImage, on);
}

void SettingsPanel::SoundButtonHandleEvent() {
  bool on = GameManager::Sound() != 1;
  GameManager::SetSound(on ? 1 : 0);
  Show(b_soundImage, on);
}

void SettingsPanel::ColorBlindButtonHandleEvent() {
  bool on = GameManager::ColorBlind() != 1;
  // The level manager stores it and shows or hides every symbol on the board.
  if (LevelManager::instance)
    LevelManager::instance->SetColorBlind(on);
  else
    GameManager::SetColorBlind(on ? 1 : 0);
  Show(b_colorBlindImage, on);
}

void SettingsPanel::Show(engine::Image* image, bool on) const {
  if (image) image->sprite = on ? onSprite : offSprite;
}

}  // namespace game
