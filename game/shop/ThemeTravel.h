#pragma once
// The hops of one random theme unlock, drawn all at once when the unlock is
// bought: which locked slot each hop highlights. The last hop's slot is the
// theme that opens, so the outcome can be stored before the hops are shown.
#include <functional>
#include <vector>

namespace game {

class ThemeTravel {
 public:
  static constexpr int kShortSteps = 6;
  static constexpr int kLongSteps = 7;

  struct Hop {
    int drawn = 0;   // the position drawn in this hop's candidate list
    int closed = 0;  // the slot it visits, as a position in the locked list
  };

  // `draw(n)` gives a uniform integer in [0, n).
  using Draw = std::function<int(int)>;

  // 1 with one locked slot, else 6 or 7.
  static int StepCount(int closedCount, const Draw& draw);
  // Each hop draws from a fresh copy of the locked list less the position the
  // previous hop drew (counted in that hop's own, possibly shorter, list), so
  // a slot can come back when the removed position moved on.
  static std::vector<Hop> DrawHops(int closedCount, int steps, const Draw& draw);
};

}  // namespace game
