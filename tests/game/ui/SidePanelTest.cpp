/*
 * Follows the side panel through one level in a single test: a press on a tray cube locks the shop
 * button and starts the slide, the slide ends with the background inactive, and a retry brings
 * both back. The phases share one boot and must keep this order, since each starts from the state
 * the one before it left.
 */
#include "game/ui/SidePanel.h"

#include <gtest/gtest.h>

#include "game/core/UpperPanel.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

struct SidePanelTest : RoundTripFixture {
  game::SidePanel& Side() { return *game::SidePanel::instance; }
  float SlideX() { return Side().bg->GetComponent<engine::RectTransform>()->AnchoredPosition().x; }
};

TEST_F(SidePanelTest, SlidesOutOnTheFirstPressAndStaysOutUntilTheReload) {
  BootTemplates({"moves 2\nvalues 2 3 3\ngrid\nR1 . . .\n"}, {});
  ASSERT_TRUE(Side().shopButton->Interactable());
  ASSERT_FLOAT_EQ(SlideX(), 0.0f);

  const glm::vec2 at = PressTrayCube(0);
  EXPECT_FALSE(Side().shopButton->Interactable()) << "the shop must close at once";
  harness->StepSeconds(0.5f);
  EXPECT_LT(SlideX(), -10.0f);
  EXPECT_GT(SlideX(), -340.0f);
  EXPECT_TRUE(Side().bg->ActiveSelf());
  // With the half second above this passes a full second, and the two spare frames let both the
  // last slide position and the deactivation land before they are checked.
  harness->StepSeconds(0.5f + 2 * engine::HeadlessHarness::kFrameSeconds);
  EXPECT_FLOAT_EQ(SlideX(), -350.0f);
  EXPECT_FALSE(Side().bg->ActiveSelf());

  // A refused drop and a placement with a move left both leave it out.
  harness->PointerUp(at);
  harness->Step();
  // The level has two moves, so this drop uses one and leaves the round open.
  Drop(0, 1, 0);
  harness->StepSeconds(0.5f);
  EXPECT_FALSE(Side().bg->ActiveSelf());
  EXPECT_FALSE(Side().shopButton->Interactable());

  game::UpperPanel::instance->RetryButtonHandleEvent();
  harness->Step(2);
  EXPECT_TRUE(Side().bg->ActiveSelf());
  EXPECT_FLOAT_EQ(SlideX(), 0.0f);
  EXPECT_TRUE(Side().shopButton->Interactable());
}

}  // namespace
