#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using engine::Random;

namespace {
constexpr int kDraws = 20000;
}

TEST(Random, MatchesPcg32ReferenceVector) {
  // pcg32-demo output for seed 42, stream 54: proves the same bits everywhere.
  Random random(42, 54);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t value : expected) EXPECT_EQ(random.NextU32(), value);
}

TEST(Random, SameSeedReplaysAndReseedRestarts) {
  Random a(1234);
  Random b(1234);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.Range(0, 1000));
    EXPECT_EQ(first.back(), b.Range(0, 1000));
    EXPECT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    EXPECT_EQ(a.InsideUnitCircle(), b.InsideUnitCircle());
  }
  a.Seed(1234);
  EXPECT_EQ(a.GetSeed(), 1234u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a.Range(0, 1000), first[i]);
    // Results are dropped, but the calls must stay: they use up the same draws as the first loop,
    // so the next Range lines up with first[i].
    a.Range(-1.0f, 1.0f);
    a.InsideUnitCircle();
  }
  Random other(1235);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += other.Range(0, 1000) == first[i];
  // Unrelated seeds should agree about once in 1000 draws, so around 0.1 matches in 100; ten
  // leaves ample room.
  EXPECT_LT(same, 10);
}

TEST(Random, IntRangeCoversEveryValueAndNeverReturnsMax) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {{0, 2}, {5, 6}, {-3, 0}, {-2, 3}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
  Random random(7);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
      int value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min) << c.min << ".." << c.max;
      ASSERT_LT(value, c.max) << c.min << ".." << c.max;
      seen.insert(value);
    }
    EXPECT_EQ(static_cast<int64_t>(seen.size()), static_cast<int64_t>(c.max) - c.min) << c.min << ".." << c.max;
  }
}

TEST(Random, EmptyIntRangeReturnsMinWithoutDrawing) {
  Random random(9);
  Random untouched(9);
  EXPECT_EQ(random.Range(3, 3), 3);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
  // Both generators share a seed, so equal next values show that the three empty or reversed
  // ranges consumed nothing.
  EXPECT_EQ(random.NextU32(), untouched.NextU32());
}

TEST(Random, FullIntRangeStaysInBounds) {
  // The span here is 2^32 - 1, too large for a signed int, so computing max - min in int would
  // overflow.
  Random random(11);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 1000; ++i) {
    int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_NE(value, INT_MAX);
    sawNegative |= value < 0;
    sawPositive |= value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, WideIntRangeHasNoModuloBias) {
  // A span of 3/4 of 2^32: plain `r % span` would put half the draws in the
  // lowest third instead of a third.
  Random random(13);
  // The range runs from -2^31 to 2^30, a span of 3 * 2^30, so its lowest third ends at -2^31 +
  // 2^30 = -2^30.
  const int lowThirdEnd = INT_MIN + (1 << 30);
  int low = 0;
  for (int i = 0; i < kDraws; ++i) low += random.Range(INT_MIN, 1 << 30) < lowThirdEnd;
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(Random, FloatRangeStaysInsideEitherOrder) {
  struct Case {
    float a, b;
  };
  const Case cases[] = {{1.0f, 2.0f}, {2.0f, 1.0f}, {-0.5f, 0.5f}, {-3.0e38f, 3.0e38f}, {1e-6f, 2e-6f}};
  Random random(17);
  for (const Case& c : cases) {
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    double sum = 0;
    for (int i = 0; i < 2000; ++i) {
      float value = random.Range(c.a, c.b);
      ASSERT_TRUE(std::isfinite(value));
      ASSERT_GE(value, lo);
      ASSERT_LE(value, hi);
      sum += value;
    }
    // Coarse: the mean sits near the middle, so the draws spread over the range.
    double mid = 0.5 * static_cast<double>(lo) + 0.5 * static_cast<double>(hi);
    EXPECT_NEAR(sum / 2000, mid, 0.05 * (static_cast<double>(hi) - lo));
  }
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
  Random random(19);
  int inner = 0;
  int quadrant[4] = {};
  glm::dvec2 mean(0.0);
  for (int i = 0; i < kDraws; ++i) {
    glm::vec2 p = random.InsideUnitCircle();
    ASSERT_LE(glm::length(glm::dvec2(p)), 1.0);
    inner += glm::length(p) <= 0.5f;
    // Bit 0 records a negative x and bit 1 a negative y, so (-0.3, 0.2) counts in slot 1 and
    // (-0.3, -0.2) in slot 3.
    quadrant[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)]++;
    mean += glm::dvec2(p);
  }
  // Uniform by area: a quarter fall within half the radius (a square-root
  // bug would give a half) and each quadrant gets a quarter.
  EXPECT_NEAR(static_cast<double>(inner) / kDraws, 0.25, 0.02);
  for (int count : quadrant) EXPECT_NEAR(static_cast<double>(count) / kDraws, 0.25, 0.02);
  EXPECT_NEAR(mean.x / kDraws, 0.0, 0.02);
  EXPECT_NEAR(mean.y / kDraws, 0.0, 0.02);
}

TEST(Random, ClockSeedsDifferBetweenCalls) { EXPECT_NE(Random::ClockSeed(), Random::ClockSeed()); }
