/*
 * Passes calls on to the haptics service, fetched from the current Runtime each time so that no
 * reference is kept from an earlier run. The overloads taking a length or a pattern drop the buzz
 * unless the stored switch is 1.
 */
#include "game/audio/Vibration.h"

#include "engine/app/Runtime.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

engine::Haptics& Service() { return engine::Runtime::Get().GetHaptics(); }
bool SwitchOn() { return GameManager::Vibration() == 1; }

}  // namespace

void Vibration::Vibrate() { Service().Vibrate(engine::Haptics::kDefaultMilliseconds); }

void Vibration::Vibrate(int64_t milliseconds) {
  if (SwitchOn()) Service().Vibrate(milliseconds);
}

void Vibration::Vibrate(std::span<const int64_t> pattern, int repeat) {
  if (SwitchOn()) Service().Vibrate(pattern, repeat);
}

bool Vibration::HasVibrator() { return Service().HasVibrator(); }

void Vibration::Cancel() { Service().Cancel(); }

bool Vibration::isAndroid() { return Service().IsAndroid(); }

}  // namespace game
