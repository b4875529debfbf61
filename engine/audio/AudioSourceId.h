#pragma once
// Names one logical audio source on an AudioDevice; the device owns the source
// and everything it plays. 0 never names a source.
#include <cstdint>
#include <functional>

namespace engine {

struct AudioSourceId {
  uint32_t value = 0;

  explicit operator bool() const { return value != 0; }
  friend bool operator==(AudioSourceId, AudioSourceId) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::AudioSourceId> {
  size_t operator()(engine::AudioSourceId id) const noexcept { return id.value; }
};
