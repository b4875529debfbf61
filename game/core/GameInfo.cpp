#include "game/core/GameInfo.h"

namespace game {
const char* GameVersion() { return CUBEFLOOD_VERSION; }
}  // namespace game
