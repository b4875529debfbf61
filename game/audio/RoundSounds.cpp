#include "game/audio/RoundSounds.h"

#include "game/audio/AudioManager.h"
#include "game/board/BlockGrid.h"
#include "game/input/StartingDragArea.h"

namespace game {

void RoundSounds::Start() {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  grid->Round().OnPlaced.Subscribe(*this,
                                   [](const LevelRound::Placement&) { AudioManager::Play(AudioClipName::BlockOpen); });
  if (StartingDragArea* tray = grid->startingDragArea)
    tray->OnCubeReturned.Subscribe(*this, [] { AudioManager::Play(AudioClipName::Wrong); });
}

}  // namespace game
