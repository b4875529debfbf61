#include "game/core/Saturating.h"

#include <algorithm>
#include <climits>

namespace game {

int Saturating::Narrow(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// int is 32 bits on every target, so the 64-bit result is exact.
int Saturating::Add(int a, int b) { return Narrow(static_cast<std::int64_t>(a) + b); }

int Saturating::Multiply(int a, int b) { return Narrow(static_cast<std::int64_t>(a) * b); }

}  // namespace game
