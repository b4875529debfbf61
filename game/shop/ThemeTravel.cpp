/*
 * Draws the whole route of a random unlock in advance: StepCount gives the number of hops and
 * DrawHops the slot of each.
 */
#include "game/shop/ThemeTravel.h"

#include <algorithm>
#include <numeric>

namespace game {

int ThemeTravel::StepCount(int closedCount, const Draw& draw) {
  if (closedCount <= 1) return 1;
  return draw(2) == 0 ? kShortSteps : kLongSteps;
}

std::vector<ThemeTravel::Hop> ThemeTravel::DrawHops(int closedCount, int steps, const Draw& draw) {
  std::vector<Hop> hops;
  if (closedCount <= 0) return hops;
  int previous = -1;
  for (int step = 0; step < steps; ++step) {
    std::vector<int> candidates(static_cast<size_t>(closedCount));
    std::iota(candidates.begin(), candidates.end(), 0);
    // With a single locked slot there is nothing to remove and nothing else to visit.
    if (previous >= 0 && closedCount > 1) candidates.erase(candidates.begin() + previous);
    int r = std::clamp(draw(static_cast<int>(candidates.size())), 0, static_cast<int>(candidates.size()) - 1);
    hops.push_back({r, candidates[static_cast<size_t>(r)]});
    // This keeps the drawn position, not the slot. With three slots, draws of 1, 1, 1 visit slot
    // 1, then 2 from {0, 2}, then 2 again.
    previous = r;
  }
  return hops;
}

}  // namespace game
