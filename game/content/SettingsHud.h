#pragma once
// Builds the settings button (under the coin counter) and the settings window
// with its two toggles, the version label and the exit button. The objects
// are named after the panel's fields so scripts can press them:
// "settingsButton", "b_soundImage", "b_vibImage", "exitButton".
namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class SettingsPanel;

class SettingsHud {
 public:
  // The button alone, early in the draw order so result screens cover it.
  static engine::Button& BuildButton(engine::Transform& root);
  // The window, over the play screen; the button opens it.
  static SettingsPanel& BuildWindow(engine::Transform& root, engine::Button& settingsButton);
};

}  // namespace game
