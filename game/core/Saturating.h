#pragma once
// Arithmetic on coins, levels and scores that stops at the ends of int
// instead of wrapping: a balance near INT_MAX plus a win stays INT_MAX
// rather than turning negative (which the store then reads as 0). Stateless.
#include <cstdint>

namespace game {

class Saturating {
 public:
  static int Add(int a, int b);
  static int Multiply(int a, int b);
  // A wider total (a board's weights) brought into int.
  static int Narrow(std::int64_t v);
};

}  // namespace game
