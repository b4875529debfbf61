// Panels listen to the board; one that goes away mid-play is simply no longer
// called: nothing keeps it, nothing crashes, the level plays on.
#include "game/core/GameManager.h"
#include "game/input/StartingDragArea.h"
#include "game/ui/LosePanel.h"
#include "game/ui/SidePanel.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/VictoryPanel.h"
#include "tests/game/Scenario.h"

namespace {

class PanelLifetimeTest : public Scenario {
 protected:
  void DestroyNow(engine::Component& c) {
    engine::Destroy(c.Owner());
    harness->Step();  // destroys happen at the frame's end
  }
};

TEST_F(PanelLifetimeTest, APanelDestroyedMidDragIsDroppedByTheTraysEvents) {
  BootLevels({"moves 2\nvalues 1 2\ngrid\nR1 . . . .\n"});
  game::StartingDragArea& tray = *Grid().startingDragArea;
  const size_t released = tray.OnDragReleased.SubscriberCount();
  const size_t dropped = tray.OnCubeDropped.SubscriberCount();
  Press(0);
  DestroyNow(*game::UpgradePanel::instance);
  DestroyNow(*game::SidePanel::instance);
  EXPECT_FALSE(game::UpgradePanel::instance);
  HoldOver(DragOf(*TrayCube(0)), 2, 0);
  Release();
  EXPECT_EQ(Tile(2, 0).Type(), game::BlockType::Player);
  EXPECT_LT(tray.OnDragReleased.SubscriberCount(), released) << "the dead panel's subscription is gone";
  EXPECT_LT(tray.OnCubeDropped.SubscriberCount(), dropped);
  Drop(1, 4, 0);
  EXPECT_TRUE(PlayOut());
}

TEST_F(PanelLifetimeTest, ResultScreensDestroyedMidResolutionLeaveTheOutcomeIntact) {
  struct Case {
    const char* level;
    bool playerWins;
  };
  const Case cases[] = {{"moves 1\nvalues 5\ngrid\nR1 . .\n", true}, {"moves 1\nvalues 1\ngrid\nR9 . . .\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    BootLevels({c.level});
    Drop(0, 2, 0);
    ASSERT_TRUE(harness->StepUntil([this] { return Grid().Resolved(); }, 10.0f));
    harness->Step();  // the counting has begun
    DestroyNow(*game::LosePanel::instance);
    DestroyNow(*game::VictoryPanel::instance);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(Grid().Winner() == game::BlockType::Player, c.playerWins);
    harness->StepSeconds(3.0f);  // the flashes, the screens' delays: nothing left to call
    EXPECT_EQ(game::GameManager::Level(), 1) << "no screen, no payout";
  }
}

}  // namespace
