#include "engine/tween/Curve.h"

#include <gtest/gtest.h>

#include "tests/engine/tween/TweenFixture.h"

using engine::Curve;
using engine::Keyframe;

TEST(Curve, HitsEveryKeyExactly) {
  Curve c({{0.0f, 0.0f, 0.0f, 3.0f}, {0.4f, 1.3f, -2.0f, 1.0f}, {1.0f, 1.0f, 0.5f, 0.0f}});
  for (const Keyframe& k : c.Keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << "key at " << k.time;
}

TEST(Curve, TwoPointsMakeALine) {
  Curve c = Curve::FromPoints({{0.0f, 0.0f}, {1.0f, 1.0f}});
  for (float t = 0.0f; t <= 1.0f; t += 0.05f)
    EXPECT_NEAR(c.EvaluateNormalised(t), engine::EaseValue(engine::Ease::Linear, t), 1e-6f);
}

TEST(Curve, UsesTangentsBetweenKeys) {
  // Flat tangents on both ends give the smoothstep shape.
  Curve flat({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  // Smoothstep is 3t² - 2t³, which at 0.25 gives 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
  // Automatic tangents are smooth through an interior point: slope of the neighbours.
  Curve peak = Curve::FromPoints({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
  // An interior tangent is the slope between its neighbours, (0 - 0) / (1 - 0) = 0; an end key has
  // one neighbour, so the first gets 1 / 0.5 = 2.
  EXPECT_FLOAT_EQ(peak.Keys()[1].outTangent, 0.0f);
  EXPECT_FLOAT_EQ(peak.Keys()[0].outTangent, 2.0f);
  EXPECT_GT(peak.Evaluate(0.25f), 0.5f);
}

TEST(Curve, HoldsEndValuesOutsideItsKeysAndSortsThem) {
  Curve c = Curve::FromPoints({{2.0f, 5.0f}, {1.0f, 3.0f}});
  EXPECT_FLOAT_EQ(c.Keys().front().time, 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 3.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(9.0f), 5.0f);
  // A curve with no keys evaluates to 0.
  EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0.0f);
}

struct CurveEaseTest : TweenFixture {};

TEST_F(CurveEaseTest, TweenFollowsAnAuthoredCurve) {
  float x = 0.0f;
  // Overshoot to 1.5 at the middle, settle at 1.
  Curve c = Curve::FromPoints({{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 1.0f}});
  FloatTo(x, 2.0f, 1.0f).SetEase(c);
  Step(0.5f);
  // The curve gives 1.5 halfway, so the move from 0 to 2 stands at 2 * 1.5 = 3, past its target.
  EXPECT_NEAR(x, 3.0f, 1e-5f);
  Step(0.5f);
  EXPECT_NEAR(x, 2.0f, 1e-5f);
}
