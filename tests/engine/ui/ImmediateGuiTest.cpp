/*
 * Draws labels and reads back those belonging to the current frame. Frames advance through the
 * engine clock, and the labels are looked up by its frame count.
 */
#include "engine/ui/ImmediateGui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"

namespace {

using engine::ImmediateGui;

struct ImmediateGuiTest : ::testing::Test {
  ImmediateGui gui;
  void SetUp() override {
    // The clock is shared by the whole process, so it is reset to keep frame counts from earlier
    // tests out of this one.
    engine::Time::Reset();
    engine::Time::BeginFrame(0.016f);
  }
  std::span<const ImmediateGui::Label> Now() const { return gui.LabelsOf(engine::Time::FrameCount()); }
};

TEST_F(ImmediateGuiTest, AFramesLabelsReplaceTheLastFramesAndAreGoneWhenNoneIsDrawn) {
  gui.DrawLabel({0, 0, 100, 20}, "first", {});
  gui.DrawLabel({0, 20, 100, 20}, "second", {});
  ASSERT_EQ(Now().size(), 2u);
  engine::Time::BeginFrame(0.016f);
  EXPECT_TRUE(Now().empty()) << "nothing drawn this frame";
  gui.DrawLabel({0, 0, 100, 20}, "third", {});
  ASSERT_EQ(Now().size(), 1u);
  EXPECT_EQ(Now()[0].Text(), "third");
}

TEST_F(ImmediateGuiTest, KeepsWhatFitsAndNeverCutsACharacterInHalf) {
  // The three labels beyond the limit must be dropped without disturbing the rest.
  for (size_t i = 0; i < ImmediateGui::kMaxLabels + 3; ++i) gui.DrawLabel({}, "x", {});
  EXPECT_EQ(Now().size(), ImmediateGui::kMaxLabels);

  engine::Time::BeginFrame(0.016f);
  std::string longText(ImmediateGui::kMaxChars - 1, 'a');
  longText += "\xC3\xA9tude";  // the two bytes of an e-acute straddle the limit
  gui.DrawLabel({}, longText, {});
  // Only one byte is left for a two-byte character, so the text ends before it.
  EXPECT_EQ(Now()[0].Text(), std::string(ImmediateGui::kMaxChars - 1, 'a'));
}

}  // namespace
