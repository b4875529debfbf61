#include "game/core/PlayArea.h"

#include "engine/core/GameObject.h"
#include "game/core/LevelManager.h"
#include "game/core/UpperPanel.h"

namespace game {

void PlayArea::GameStart() {
  LevelManager::gamestate = GameState::Normal;
  if (UpperPanel::instance) {
    engine::Transform& bar = UpperPanel::instance->GetTransform();
    if (bar.ChildCount() > 1) {
      bar.GetChild(0).Owner().SetActive(true);
      bar.GetChild(1).Owner().SetActive(false);
    }
  }
  Owner().SetActive(false);
}

}  // namespace game
