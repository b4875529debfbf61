#include "game/input/InputPanel.h"

#include "game/core/LevelManager.h"
#include "game/core/PlayArea.h"

namespace game {

void InputPanel::OnPointerDown(const engine::PointerEventData&) {
  if (LevelManager::gamestate == GameState::BeforeStart && PlayArea::instance) PlayArea::instance->GameStart();
  OnTap.Raise();
}

}  // namespace game
