#include "game/shop/ThemeTravel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::ThemeTravel;

// Draws in the given order, recording how many candidates each hop had.
struct Scripted {
  std::vector<int> draws;
  std::vector<int> sizes;
  size_t next = 0;
  ThemeTravel::Draw Fn() {
    return [this](int n) {
      sizes.push_back(n);
      return next < draws.size() ? draws[next++] : n - 1;
    };
  }
};

std::vector<int> Visited(const std::vector<ThemeTravel::Hop>& hops) {
  std::vector<int> v;
  for (const auto& h : hops) v.push_back(h.closed);
  return v;
}

TEST(ThemeTravel, TwoLockedThemesEndOnTheLaterOne) {
  // A and B: the first hop takes either, the second the other, and from then
  // on position 0 (A) is removed every time, so B opens.
  for (int first : {0, 1}) {
    Scripted s{{first, 0, 0, 0, 0, 0, 0}};
    auto hops = ThemeTravel::DrawHops(2, 7, s.Fn());
    std::vector<int> expected{first, 1 - first, 1, 1, 1, 1, 1};
    EXPECT_EQ(Visited(hops), expected) << "first draw " << first;
    EXPECT_EQ(s.sizes, (std::vector<int>{2, 1, 1, 1, 1, 1, 1}));
  }
}

TEST(ThemeTravel, TheRemovedPositionIsCountedInThePreviousHopsOwnList) {
  // W X Y Z: hop 1 draws 2 (Y); hop 2 draws from W X Z and takes 2 (Z); hop 3
  // removes position 2 of the full list (Y again), so Z can be visited again.
  Scripted s{{2, 2, 2}};
  auto hops = ThemeTravel::DrawHops(4, 3, s.Fn());
  EXPECT_EQ(Visited(hops), (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(s.sizes, (std::vector<int>{4, 3, 3}));
}

TEST(ThemeTravel, StepsAreOneForTheLastLockedThemeElseSixOrSeven) {
  Scripted one;
  EXPECT_EQ(ThemeTravel::StepCount(1, one.Fn()), 1);
  EXPECT_EQ(Visited(ThemeTravel::DrawHops(1, 1, one.Fn())), std::vector<int>{0});
  Scripted six{{0}}, seven{{1}};
  EXPECT_EQ(ThemeTravel::StepCount(8, six.Fn()), 6);
  EXPECT_EQ(ThemeTravel::StepCount(8, seven.Fn()), 7);
}

}  // namespace
