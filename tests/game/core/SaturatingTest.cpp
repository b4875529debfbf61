#include "game/core/Saturating.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "game/ui/UpgradePanel.h"

namespace {

using game::Saturating;

TEST(Saturating, StopsAtTheEndsOfIntAndIsExactInside) {
  struct Case {
    int a, b, sum, product;
  };
  const Case cases[] = {
      {500, 37, 537, 18'500},
      {0, 0, 0, 0},
      {2'147'483'640, 37, INT_MAX, INT_MAX},
      {INT_MAX, 1, INT_MAX, INT_MAX},
      {INT_MAX, 0, INT_MAX, 0},
      {INT_MAX, -1, INT_MAX - 1, -INT_MAX},
      {INT_MAX - 37, 37, INT_MAX, INT_MAX},
      {1 << 16, 1 << 15, (1 << 16) + (1 << 15), INT_MAX},
      {46'341, 46'340, 92'681, 2'147'441'940},
      {46'341, 46'341, 92'682, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MAX},
      {-2'000'000'000, -2'000'000'000, INT_MIN, INT_MAX},
      {-2'000'000'000, 2, -1'999'999'998, INT_MIN},
      {100, -150, -50, -15'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Saturating::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(Saturating::Add(c.b, c.a), c.sum) << c.b << " + " << c.a;
    EXPECT_EQ(Saturating::Multiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    EXPECT_EQ(Saturating::Multiply(c.b, c.a), c.product) << c.b << " * " << c.a;
  }
  EXPECT_EQ(Saturating::Narrow(65'536LL * 1'000'000), INT_MAX);
  EXPECT_EQ(Saturating::Narrow(-65'536LL * 1'000'000), INT_MIN);
  EXPECT_EQ(Saturating::Narrow(INT_MAX), INT_MAX);
  EXPECT_EQ(Saturating::Narrow(1'234), 1'234);
}

// Prices rise by 100 a purchase, from 100; they top out instead of wrapping.
TEST(Saturating, UpgradePricesRiseAndTopOut) {
  struct Case {
    int index, price;
  };
  const Case cases[] = {{0, 100},          {1, 200}, {2, 300}, {21'474'835, 2'147'483'600}, {21'474'836, INT_MAX},
                        {INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::UpgradePanel::AddWeightCost(c.index), c.price) << c.index;
    EXPECT_EQ(game::UpgradePanel::AddCubeCost(c.index), c.price) << c.index;
  }
}

}  // namespace
