#pragma once
// The game's sound effects, by the resource name the game loads them under.
// Each maker renders a finished clip (levelled, faded) owned by the caller.
#include <span>
#include <string_view>

#include "tools/soundgen/Clip.h"

namespace soundgen {

struct Effect {
  std::string_view name;
  Clip (*make)();
};

// Peak level of every effect: -3 dBFS leaves headroom for overlapping one-shots.
inline constexpr float kEffectPeak = 0.707f;

std::span<const Effect> Effects();

}  // namespace soundgen
