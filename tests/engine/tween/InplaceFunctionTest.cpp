/*
 * Checks where a move-only style wrapper stores its callable, inline or boxed, and that moving,
 * clearing and reassigning it release captures correctly.
 */
#include "engine/tween/InplaceFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using engine::InplaceFunction;

TEST(InplaceFunction, KeepsSmallCapturesInlineAndMovesThem) {
  int a = 1, b = 2, c = 3;
  // Three captured pointers take 24 bytes on a 64-bit platform, well within the 48 available.
  InplaceFunction<int(int), 48> f = [pa = &a, pb = &b, pc = &c](int x) { return *pa + *pb + *pc + x; };
  EXPECT_TRUE(f.IsInline());
  InplaceFunction<int(int), 48> g = std::move(f);
  EXPECT_FALSE(static_cast<bool>(f));
  EXPECT_EQ(g(4), 10);
}

TEST(InplaceFunction, BoxesBigCapturesAndDestroysWhatItOwns) {
  auto counter = std::make_shared<int>(0);
  // Sixteen doubles are 128 bytes, too big for 48, which forces the boxed path.
  std::array<double, 16> big{};
  big[15] = 2.5;
  {
    InplaceFunction<double(), 48> f = [big, counter] { return big[15]; };
    EXPECT_FALSE(f.IsInline());
    EXPECT_EQ(counter.use_count(), 2);
    InplaceFunction<double(), 48> g;
    g = std::move(f);
    EXPECT_DOUBLE_EQ(g(), 2.5);
    // Still 2: the move handed the callable over without leaving a second copy of the capture
    // behind.
    EXPECT_EQ(counter.use_count(), 2);
    g = nullptr;
    EXPECT_EQ(counter.use_count(), 1);
  }
  InplaceFunction<void(), 48> h = [counter] {};
  h = [] {};
  EXPECT_EQ(counter.use_count(), 1) << "reassigning releases the old callable";
}
