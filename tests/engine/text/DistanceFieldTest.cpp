#include "engine/text/DistanceField.h"

#include <gtest/gtest.h>

namespace {

TEST(DistanceField, EncodesSignedDistanceAroundASquare) {
  constexpr int kSide = 12;
  constexpr int kPadding = 8;
  constexpr float kScale = 16.0f;
  const std::vector<std::uint8_t> mask(kSide * kSide, 1);
  const std::vector<std::uint8_t> field = engine::DistanceField::FromMask(mask, kSide, kSide, kPadding, 128, kScale);
  constexpr int kOut = kSide + 2 * kPadding;
  ASSERT_EQ(field.size(), std::size_t(kOut * kOut));
  const auto at = [&](int x, int y) { return int(field[std::size_t(y) * kOut + x]); };

  // Centre: 6 pixels from every edge (less the half pixel to the outline).
  EXPECT_NEAR(at(kOut / 2, kOut / 2), 128 + 5.5 * kScale, 1.0);
  // Pixels either side of the left edge sit half a pixel in and out.
  EXPECT_NEAR(at(kPadding, kOut / 2), 128 + 0.5 * kScale, 1.0);
  EXPECT_NEAR(at(kPadding - 1, kOut / 2), 128 - 0.5 * kScale, 1.0);
  // Three pixels out.
  EXPECT_NEAR(at(kPadding - 3, kOut / 2), 128 - 2.5 * kScale, 1.0);
  // Beyond the spread the field saturates.
  EXPECT_EQ(at(0, 0), 0);
}

TEST(DistanceField, EmptyMaskIsAllOutside) {
  const std::vector<std::uint8_t> mask(16, 0);
  for (std::uint8_t value : engine::DistanceField::FromMask(mask, 4, 4, 2, 128, 16.0f)) EXPECT_EQ(value, 0);
}

}  // namespace
