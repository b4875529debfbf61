/*
 * Hands out a fixed set of voice slots in one pass over the array, with a rising start number in
 * place of a clock, so the smallest number marks the oldest sound.
 */
#include "engine/audio/VoiceSlots.h"

namespace engine {

VoiceSlots::Grant VoiceSlots::Acquire(AudioSourceId owner, bool continuous) {
  std::optional<size_t> free;
  std::optional<size_t> oldestOneShot;
  std::optional<size_t> oldest;
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.Busy()) {
      free = i;
      break;
    }
    if (!oldest || s.started < slots_[*oldest].started) oldest = i;
    if (!s.continuous && (!oldestOneShot || s.started < slots_[*oldestOneShot].started)) {
      oldestOneShot = i;
    }
  }
  Grant grant;
  if (free) {
    grant.index = *free;
  } else {
    // With starts 5, 3 and 9 where 3 is continuous, oldest is slot 1 but oldestOneShot is slot 0,
    // so slot 0 is taken.
    grant.index = oldestOneShot ? *oldestOneShot : *oldest;
    grant.stolen = true;
  }
  slots_[grant.index] = Slot{owner, continuous, nextStart_++};
  return grant;
}

std::optional<size_t> VoiceSlots::FindContinuous(AudioSourceId owner) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].owner == owner && slots_[i].continuous) return i;
  }
  return std::nullopt;
}

size_t VoiceSlots::BusyCount() const {
  size_t count = 0;
  for (const Slot& s : slots_) count += s.Busy() ? 1 : 0;
  return count;
}

}  // namespace engine
