#pragma once
// The tense loop under the slow motion after the last move. The clip is exactly
// one period of a periodic signal, so its end runs straight into its start.
#include "tools/soundgen/Clip.h"

namespace soundgen {

// Every oscillator, pulse and sweep repeats a whole number of times in this length.
inline constexpr double kSlowMotionLoopSeconds = 2.0;

Clip MakeSlowMotionLoop();

}  // namespace soundgen
