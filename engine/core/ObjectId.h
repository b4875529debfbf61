#pragma once
// A stable name for a scene object: a slot index plus the generation of the
// object that held the slot, so a handle to a destroyed object is caught.
#include <cstdint>
#include <functional>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  // Built in 64 bits whatever size_t is (32 bits on wasm32 and older phones),
  // then folded so the generation still counts where size_t is narrow.
  size_t operator()(engine::ObjectId id) const noexcept {
    const uint64_t key = (uint64_t{id.generation} << 32) | id.index;
    if constexpr (sizeof(size_t) >= sizeof(uint64_t)) {
      return static_cast<size_t>(key);
    } else {
      return static_cast<size_t>(key ^ (key >> 32));
    }
  }
};
