#include "game/core/LevelChoice.h"

namespace game {

bool LevelChoice::TakeOpenMap() {
  bool open = openMap_;
  openMap_ = false;
  return open;
}

// Truncated toward zero, as the lose screen's consolation is.
int LevelChoice::ReplayPay(int score, int stars, int bestBefore) {
  if (stars <= bestBefore || score <= 0) return 0;
  return static_cast<int>(score * kReplayShare);
}

void LevelChoice::Reset() {
  replay_ = 0;
  openMap_ = false;
}

}  // namespace game
