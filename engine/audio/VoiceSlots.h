#pragma once
// The bookkeeping of a fixed pool of voices (one playing sound each) shared by
// every source of a device: who holds each slot, and which to cut off when all
// are busy. Backends keep their own per-slot data in arrays of the same size.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/AudioSourceId.h"

namespace engine {

class VoiceSlots {
 public:
  struct Slot {
    AudioSourceId owner;      // empty when the slot is free
    bool continuous = false;  // the source's Play() voice rather than a one-shot
    uint64_t started = 0;     // order of acquisition, to find the oldest
    bool Busy() const { return static_cast<bool>(owner); }
  };
  struct Grant {
    size_t index = 0;
    bool stolen = false;  // the slot was busy: the caller must silence it first
  };

  explicit VoiceSlots(size_t count) : slots_(count) {}

  // Needs at least one slot. A free slot if there is one; otherwise the oldest
  // one-shot, and only when every voice is continuous, the oldest of those.
  Grant Acquire(AudioSourceId owner, bool continuous);
  void Release(size_t index) { slots_[index] = Slot{}; }
  std::optional<size_t> FindContinuous(AudioSourceId owner) const;

  size_t Size() const { return slots_.size(); }
  size_t BusyCount() const;
  const Slot& operator[](size_t index) const { return slots_[index]; }

 private:
  std::vector<Slot> slots_;
  uint64_t nextStart_ = 1;
};

}  // namespace engine
