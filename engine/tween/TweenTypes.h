#pragma once
// Small shared vocabulary of the tween library: loop kinds, rotation modes and
// the callback types every tween and sequence stores by value.
#include <cstdint>
#include <glm/vec4.hpp>

#include "engine/tween/InplaceFunction.h"

namespace engine {

enum class LoopType : uint8_t {
  Restart,      // every cycle runs start -> end again
  Yoyo,         // cycles alternate start -> end, end -> start
  Incremental,  // every cycle continues from where the last one ended
};

enum class RotateMode : uint8_t {
  Fast,           // each angle takes the shortest way (never more than 180 degrees)
  FastBeyond360,  // the angles themselves are interpolated, so whole turns are kept
};

// Callbacks hold up to this many bytes of captures without a heap allocation.
inline constexpr size_t kTweenCallbackBytes = 48;
using TweenCallback = InplaceFunction<void(), kTweenCallbackBytes>;
// Setters run every frame and live in the per-frame record, which is kept small.
inline constexpr size_t kTweenSetterBytes = 40;

}  // namespace engine
