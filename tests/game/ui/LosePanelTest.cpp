#include "game/ui/LosePanel.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Time.h"
#include "engine/services/AnalyticsEvent.h"
#include "game/core/LevelAnalytics.h"
#include "game/input/InputPanel.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

using round_trip::TwoTiles;
// The small addition keeps a difference of exactly one frame from failing through floating-point
// rounding.
constexpr double kFrame = engine::HeadlessHarness::kFrameSeconds + 1e-6;
constexpr double kShowDelay = 0.1;
constexpr double kReloadDelay = 1.0;

struct LosePanelTest : RoundTripFixture {
  int coinEvents = 0;
  double firstEventAt = -1;
  // The subscription belongs to the current LevelManager, so it has to be made again after each
  // boot.
  void CountCoinEvents() {
    game::LevelManager::instance->OnTotalCoinChange.Subscribe([this] {
      // The post-increment lets the first event alone set the time, while later ones still count.
      if (coinEvents++ == 0) firstEventAt = engine::Time::Now();
    });
  }
  // The screen counts as shown when its three children are active together, so a partly shown
  // screen does not qualify.
  bool ScreenShown() { return LoseChild(0).ActiveSelf() && LoseChild(1).ActiveSelf() && LoseChild(2).ActiveSelf(); }
};

// Past the end of a two-template list the stored pick chooses the template;
// both lose with the one cube on the empty tile.
constexpr int kStoredLevel = 5;
constexpr int kStoredPick = 1;

TEST_F(LosePanelTest, LossPaysAQuarterAtOnceAndShowsTheScreenAMomentLater) {
  struct Case {
    int playerTotal;
    int paid;
  };
  // A quarter is rounded down: 37 / 4 gives 9 and 3 / 4 gives 0.
  for (const Case c : {Case{37, 9}, Case{3, 0}}) {
    SCOPED_TRACE("player total " + std::to_string(c.playerTotal));
    harness.reset();
    // Both cases run in one fixture object, so the counters must be cleared by hand.
    coinEvents = 0;
    firstEventAt = -1;
    // The templates differ in their first weight, 60 against 40, so the weight read after the
    // reload tells which one was built.
    BootTemplates({TwoTiles(60, 5), TwoTiles(40, c.playerTotal)},
                  WithPrefs({{"totalCoin", 100}, {"level", kStoredLevel}, {"randomLevel", kStoredPick}}));
    ASSERT_EQ(game::LevelManager::instance->CreatedTemplateIndex(), kStoredPick);
    CountCoinEvents();
    harness->StepSeconds(0.5f);
    ASSERT_EQ(CashLabel(), "100");

    DropAndPlayOut();
    const double outcome = Grid().Times().outcome;
    ASSERT_NE(Grid().Winner(), game::BlockType::Player);
    EXPECT_EQ(game::GameManager::TotalCoin(), 100 + c.paid);
    EXPECT_EQ(coinEvents, 1) << "the consolation goes through the change event, even when it is 0";
    // The event must carry the very time of the outcome, with no frame in between.
    EXPECT_DOUBLE_EQ(firstEventAt, outcome);
    const engine::AnalyticsEvent& finished = harness->AnalyticsEvents().Events().back();
    EXPECT_EQ(finished, game::LevelAnalytics::Finished(false, static_cast<float>(c.paid), kStoredLevel));

    // The label may have moved already while the level played out. -1 means not yet, and the loop
    // below then records the first change.
    double labelChangedAt = CashLabel() != "100" ? engine::Time::Now() : -1;
    // The time limit ends the loop if the screen never shows, and the assertion after it then
    // fails.
    while (!ScreenShown() && engine::Time::Now() < outcome + 1.0) {
      ASSERT_EQ(PlayCount("Failure"), 0) << "played before the screen showed";
      harness->Step();
      if (labelChangedAt < 0 && CashLabel() != "100") labelChangedAt = engine::Time::Now();
    }
    ASSERT_TRUE(ScreenShown());
    const double shownAt = engine::Time::Now();
    EXPECT_NEAR(shownAt - outcome, kShowDelay, kFrame);
    EXPECT_EQ(PlayCount("Failure"), 1);
    EXPECT_FALSE(game::InputPanel::instance->Owner().ActiveSelf());
    if (c.paid > 0) {
      ASSERT_GE(labelChangedAt, 0.0) << "the counter had not moved when the screen showed";
      // shownAt - kShowDelay is about the time of the outcome, so the counter has to start within
      // two frames of it and not wait for the screen.
      EXPECT_LE(labelChangedAt, shownAt - kShowDelay + 2 * kFrame);
    }
    harness->StepSeconds(0.5f);
    EXPECT_EQ(CashLabel(), std::to_string(100 + c.paid));

    // One reload, 1 s after the first press; the second press is dead.
    const int loadsBefore = LoadCount();
    Tap(LoseButton());
    const double pressedAt = engine::Time::Now();
    EXPECT_FALSE(LoseButton().Interactable());
    Tap(LoseButton());
    // A negative result means that the load count did not change within the 2 s allowed.
    const double reloadAt = StepUntilAt([&] { return LoadCount() != loadsBefore; }, 2.0f);
    ASSERT_GE(reloadAt, 0.0) << "no reload";
    EXPECT_NEAR(reloadAt - pressedAt, kReloadDelay, kFrame);
    // Long enough for a second reload to turn up if the second tap had started one.
    harness->StepSeconds(2.0f);
    EXPECT_EQ(LoadCount(), loadsBefore + 1);

    // The same level again, built from the same template.
    EXPECT_EQ(game::GameManager::Level(), kStoredLevel);
    EXPECT_EQ(game::GameManager::RandomLevel(), kStoredPick);
    EXPECT_EQ(game::LevelManager::instance->CreatedTemplateIndex(), kStoredPick);
    EXPECT_EQ(Tile(0, 0).Weight(), 40);
    EXPECT_EQ(Tile(1, 0).Type(), game::BlockType::Null);
    EXPECT_FALSE(ScreenShown());
    EXPECT_EQ(game::GameManager::TotalCoin(), 100 + c.paid);
  }
}

// A loss near 2^31 coins tops out instead of wrapping negative.
TEST_F(LosePanelTest, ALossNearTheTopOfIntStopsThere) {
  BootTemplates({TwoTiles(60, 5), TwoTiles(40, 37)},
                WithPrefs({{"totalCoin", INT_MAX - 3}, {"level", kStoredLevel}, {"randomLevel", kStoredPick}}));
  DropAndPlayOut();
  ASSERT_NE(Grid().Winner(), game::BlockType::Player);
  EXPECT_EQ(harness->Prefs().GetInt("totalCoin"), INT_MAX);
  EXPECT_EQ(game::GameManager::TotalCoin(), INT_MAX);
}

}  // namespace
