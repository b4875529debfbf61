/*
 * Marks the shared game state as in play, switches the top bar over if one exists, and hides this
 * object.
 */
#include "game/core/PlayArea.h"

#include "engine/core/GameObject.h"
#include "game/core/LevelManager.h"
#include "game/core/UpperPanel.h"

namespace game {

void PlayArea::GameStart() {
  LevelManager::gamestate = GameState::Normal;
  if (UpperPanel::instance) UpperPanel::instance->ShowInPlay();
  Owner().SetActive(false);
}

}  // namespace game
