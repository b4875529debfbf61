// A win that cannot be kept is told on screen, not only logged; a run whose
// saves work shows no notice at all.
#include <gtest/gtest.h>

#include "game/ui/SaveNotice.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

using round_trip::TwoTiles;

struct SaveNoticeTest : RoundTripFixture {
  game::SaveNotice& Notice() { return *harness->GetRuntime().GetWorld().FindObjectOfType<game::SaveNotice>(); }
  bool Shown() { return Notice().panel->ActiveInHierarchy(); }

  // Wins the two-tile level and presses collect; true if a notice came up at any frame.
  bool WinAndCollect() {
    BootTemplates({TwoTiles(1, 37)}, WithPrefs({{"totalCoin", 500}, {"level", 1}}));
    bool seen = false;
    DropAndPlayOut();
    harness->StepUntil([&] { return VictoryContent().ActiveSelf(); }, 3.0f);
    harness->Prefs().SetFailing(failing);
    Tap(VictoryButton());
    for (int i = 0; i < 30; ++i) {
      harness->Step();
      if (Shown()) {
        seen = true;
        text = Notice().label->GetText();
      }
    }
    return seen;
  }
  bool failing = false;
  std::string text;
};

TEST_F(SaveNoticeTest, AWinThatCannotBeSavedIsToldOnScreen) {
  failing = true;
  ASSERT_TRUE(WinAndCollect());
  EXPECT_EQ(text, "Progress could not be saved: the disk is full.");
}

TEST_F(SaveNoticeTest, SavesThatWorkShowNothing) { EXPECT_FALSE(WinAndCollect()); }

}  // namespace
