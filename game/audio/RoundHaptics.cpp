#include "game/audio/RoundHaptics.h"

#include "game/audio/Vibration.h"
#include "game/board/BlockGrid.h"
#include "game/core/LevelManager.h"
#include "game/input/StartingDragArea.h"

namespace game {

void RoundHaptics::Start() {
  if (LevelManager* manager = LevelManager::instance.Get())
    manager->OnVictory.Subscribe(*this, [] { Vibration::Vibrate(kVictoryPattern, -1); });
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  grid->Round().OnPlaced.Subscribe(*this,
                                   [](const LevelRound::Placement&) { Vibration::Vibrate(kPlacedMilliseconds); });
  if (StartingDragArea* tray = grid->startingDragArea)
    tray->OnCubeReturned.Subscribe(*this, [] { Vibration::Vibrate(kRefusedPattern, -1); });
}

}  // namespace game
