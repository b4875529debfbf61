/*
 * Passes on the app version that the device layer reports.
 */
#include "game/core/GameInfo.h"

#include "engine/app/Device.h"

namespace game {
const char* GameVersion() { return engine::Device::AppVersion(); }
}  // namespace game
