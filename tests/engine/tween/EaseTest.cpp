#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::EaseValue;

TEST(Ease, EveryShapeRunsFromZeroToOne) {
  // Casting the index relies on the shapes being numbered from 0 without gaps up to kEaseCount.
  for (int i = 0; i < engine::kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f) << "ease " << i;
    EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f) << "ease " << i;
    EXPECT_NEAR(EaseValue(e, -3.0f), 0.0f, 1e-5f) << "ease " << i << " clamps";
    EXPECT_NEAR(EaseValue(e, 7.0f), 1.0f, 1e-5f) << "ease " << i << " clamps";
  }
}

TEST(Ease, ShapesHaveTheirKnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},    {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, OvershootingShapesLeaveTheRange) {
  float most = 0.0f;
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) most = std::max(most, EaseValue(Ease::OutElastic, t));
  EXPECT_GT(most, 1.0f);
  // InBack first pulls back below its start, so an early sample is negative.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
}
