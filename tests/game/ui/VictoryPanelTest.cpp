#include "game/ui/VictoryPanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/AnalyticsEvent.h"
#include "game/board/Extention.h"
#include "game/core/LevelAnalytics.h"
#include "game/input/InputPanel.h"
#include "game/ui/Bonus.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

using round_trip::TwoTiles;
// Conditions are looked at once per frame, so a measured time can be off by up to one frame; the
// tiny extra absorbs rounding in the sum of frame times.
constexpr double kFrame = engine::HeadlessHarness::kFrameSeconds + 1e-6;
// What the player is promised, independent of the code's own constants.
constexpr double kOpenDelay = 0.9;
constexpr double kReloadDelay = 2.0;
constexpr int kCoinsThrown = 50;

struct VictoryPanelTest : RoundTripFixture {
  int coinEvents = 0;
  // Subscribes to the level manager that exists at the call, so it has to come after the boot.
  void CountCoinEvents() {
    game::LevelManager::instance->OnTotalCoinChange.Subscribe([this] { ++coinEvents; });
  }
  int CashPanelChildren() { return game::CashPanel::instance->GetTransform().ChildCount(); }
};

TEST_F(VictoryPanelTest, WinPaysTheScoreAdvancesTheLevelAndReloadsOnce) {
  BootTemplates({TwoTiles(1, 37)}, WithPrefs({{"totalCoin", 500}, {"level", 1}}));
  CountCoinEvents();
  harness->StepSeconds(0.5f);
  ASSERT_EQ(CashLabel(), "500");

  DropAndPlayOut();
  const double outcome = Grid().Times().outcome;
  ASSERT_EQ(Grid().Winner(), game::BlockType::Player);
  ASSERT_EQ(game::LevelManager::instance->totalScore, 37);

  // The screen and its sound come together, 0.9 s after the outcome.
  while (!VictoryContent().ActiveSelf() && engine::Time::Now() < outcome + 2.0) {
    ASSERT_EQ(PlayCount("LevelComplete"), 0) << "played before the screen opened";
    harness->Step();
  }
  ASSERT_TRUE(VictoryContent().ActiveSelf());
  EXPECT_NEAR(engine::Time::Now() - outcome, kOpenDelay, kFrame);
  EXPECT_EQ(PlayCount("LevelComplete"), 1);
  EXPECT_FALSE(game::InputPanel::instance->Owner().ActiveSelf()) << "the finished board still takes taps";

  // Let the bonus bar run: it multiplies what it shows, never what is paid.
  harness->StepSeconds(1.2f);
  EXPECT_EQ(VictoryScore().GetText(), "37");
  game::Bonus& bonus = *game::Bonus::instance;
  bonus.IndexUp();
  EXPECT_EQ(bonus.multiplyCoin, 37 * bonus.state);
  ASSERT_NE(bonus.state, 1);
  EXPECT_EQ(CashLabel(), "500") << "the counter moved before the press";
  EXPECT_EQ(coinEvents, 0);

  const int loadsBefore = LoadCount();
  const int childrenBefore = CashPanelChildren();
  Tap(VictoryButton());
  const double pressedAt = engine::Time::Now();

  EXPECT_EQ(game::GameManager::TotalCoin(), 537);
  EXPECT_EQ(harness->Prefs().GetInt("level"), 2);
  EXPECT_EQ(harness->Prefs().GetInt("randomLevel", -1), 0);
  // One commit: a crash can no longer leave the coins paid and the level not
  // moved on, or the win's stars (the only placement is this board's best) lost.
  ASSERT_FALSE(harness->Prefs().Commits().empty());
  EXPECT_EQ(
      harness->Prefs().Commits().back(),
      (std::vector<std::pair<std::string, int>>{{"totalCoin", 537}, {"level", 2}, {"randomLevel", 0}, {"stars1", 3}}));
  EXPECT_EQ(LoadCount(), loadsBefore) << "progress must be stored before the reload";
  EXPECT_EQ(coinEvents, 0) << "the payout goes through the coin flight, not the change event";
  EXPECT_EQ(CashPanelChildren() - childrenBefore, kCoinsThrown);
  EXPECT_EQ(PlayCount("VictoryPanelMovingCoin"), 1);
  EXPECT_FALSE(VictoryButton().Interactable());

  ASSERT_FALSE(harness->AnalyticsEvents().Events().empty());
  const engine::AnalyticsEvent& finished = harness->AnalyticsEvents().Events().back();
  EXPECT_EQ(finished, game::LevelAnalytics::Finished(true, 37.0f, 1));

  harness->StepSeconds(0.6f);
  EXPECT_EQ(CashLabel(), "537") << "the counter counts up to the new total while the coins fly";

  const double reloadAt = StepUntilAt([&] { return LoadCount() != loadsBefore; }, 3.0f);
  ASSERT_GE(reloadAt, 0.0) << "no reload";
  EXPECT_NEAR(reloadAt - pressedAt, kReloadDelay, kFrame);
  harness->StepSeconds(3.0f);
  EXPECT_EQ(LoadCount(), loadsBefore + 1);
  EXPECT_EQ(game::GameManager::Level(), 2);
  EXPECT_EQ(game::GameManager::TotalCoin(), 537);
  EXPECT_EQ(CashLabel(), "537");
  EXPECT_FALSE(VictoryContent().ActiveSelf()) << "the next level starts with the screen hidden";
}

// The needle eases in and out of its turns; the number beside the bar must be
// the score times the zone the needle is over, at every frame of its travel,
// read off the zones as drawn (their rectangles and their "xN" labels).
TEST_F(VictoryPanelTest, BonusNumberMatchesTheZoneUnderTheNeedleAtEveryFrame) {
  BootTemplates({TwoTiles(1, 37)}, WithPrefs({{"totalCoin", 0}}));
  DropAndPlayOut();
  ASSERT_GE(StepUntilAt([&] { return VictoryContent().ActiveSelf(); }, 2.0f), 0.0);
  game::Bonus& bonus = *game::Bonus::instance;
  engine::Transform& group = *bonus.GetTransform().Parent();
  struct Zone {
    float lo, hi;
    int factor;
  };
  std::vector<Zone> zones;
  for (int i = 0; i < group.ChildCount(); ++i) {
    engine::Transform& row = group.GetChild(i);
    if (row.Owner().Name() != "Zones") continue;
    for (int k = 0; k < row.ChildCount(); ++k) {
      auto* rect = row.GetChild(k).Owner().GetComponent<engine::RectTransform>();
      const auto* label = row.GetChild(k).Owner().GetComponentInChildren<engine::Text>(true);
      ASSERT_TRUE(rect && label);
      const float lo = rect->GetTransform().TransformPoint({rect->RectMin(), 0}).x;
      const float hi = rect->GetTransform().TransformPoint({rect->RectMax(), 0}).x;
      zones.push_back({lo, hi, round_trip::ParseInt(label->GetText().substr(1))});
    }
  }
  ASSERT_GE(zones.size(), 3u);
  // Zones are drawn with gaps between them: a needle in a gap is over the nearer one.
  auto factorAt = [&](float x, float& distance) {
    const Zone* best = &zones.front();
    distance = 1e9f;
    for (const Zone& z : zones) {
      const float d = x < z.lo ? z.lo - x : x > z.hi ? x - z.hi : 0.0f;
      if (d < distance) distance = d, best = &z;
    }
    return best->factor;
  };
  auto* needle = bonus.Owner().GetComponent<engine::RectTransform>();
  ASSERT_NE(needle, nullptr);
  std::set<int> seen;
  int checked = 0;
  const double until = engine::Time::Now() + 7.0;  // two sweeps there and back, and some
  while (engine::Time::Now() < until) {
    harness->Step();
    const float x = needle->GetTransform().TransformPoint({(needle->RectMin() + needle->RectMax()) * 0.5f, 0}).x;
    float gap = 0;
    const int factor = factorAt(x, gap);
    if (gap > 0) {
      // In the gap between two zones: which one it belongs to is a boundary, not a fault.
      const float half = (zones[1].lo - zones[0].hi) * 0.5f;
      if (gap >= half - 0.01f) continue;
    }
    seen.insert(factor);
    ++checked;
    ASSERT_EQ(bonus.state, factor) << "needle at x " << x << ", time " << engine::Time::Now();
    ASSERT_EQ(bonus.text->GetText(), std::to_string(37 * factor));
  }
  EXPECT_GT(checked, 300);
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << "the needle never crossed the whole bar";
}

TEST_F(VictoryPanelTest, SecondPressPaysNothingMore) {
  BootTemplates({TwoTiles(1, 37)}, WithPrefs({{"totalCoin", 0}}));
  DropAndPlayOut();
  // One second is past the 0.9 s opening delay, so the button is there to be tapped.
  harness->StepSeconds(1.0f);
  ASSERT_TRUE(VictoryContent().ActiveSelf());
  Tap(VictoryButton());
  // Comes well within the two seconds before the reload, while the pressed button is still on
  // screen. A repeated payout would give 74 coins and level 3.
  Tap(VictoryButton());
  EXPECT_EQ(game::GameManager::TotalCoin(), 37);
  EXPECT_EQ(game::GameManager::Level(), 2);
  EXPECT_EQ(PlayCount("VictoryPanelMovingCoin"), 1);
}

TEST_F(VictoryPanelTest, VKeyOpensTheScreenWithoutPaying) {
  BootTemplates({TwoTiles(1, 37)}, WithPrefs({{"totalCoin", 250}}));
  harness->PressKey(engine::Key::V);
  harness->Step();
  const double pressedAt = engine::Time::Now();
  const double shownAt = StepUntilAt([&] { return VictoryContent().ActiveSelf(); }, 2.0f);
  ASSERT_GE(shownAt, 0.0);
  EXPECT_NEAR(shownAt - pressedAt, kOpenDelay, kFrame);
  EXPECT_EQ(game::GameManager::TotalCoin(), 250);
  EXPECT_EQ(PlayCount("LevelComplete"), 1);

  // The button pays whatever the score is at the press.
  game::LevelManager::instance->totalScore = 12;
  Tap(VictoryButton());
  EXPECT_EQ(game::GameManager::TotalCoin(), 262);
}

// Near 2^31 a win tops out instead of wrapping: 2147483640 coins plus a win
// was stored negative and read back as 0, and the counter showed a negative.
TEST_F(VictoryPanelTest, AWinNearTheTopOfIntStopsThereAndTheCounterShowsIt) {
  struct Case {
    int coins, level, coinsAfter, levelAfter;
  };
  const Case cases[] = {
      {2'147'483'640, 1, INT_MAX, 2},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {2'147'483'600, 7, 2'147'483'637, 8},
      {500, INT_MAX - 1, 537, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, level " + std::to_string(c.level));
    harness.reset();
    BootTemplates({TwoTiles(1, 37)}, WithPrefs({{"totalCoin", c.coins}, {"level", c.level}}));
    DropAndPlayOut();
    harness->StepSeconds(1.0f);
    ASSERT_TRUE(VictoryContent().ActiveSelf());
    Tap(VictoryButton());
    EXPECT_EQ(harness->Prefs().GetInt("totalCoin"), c.coinsAfter);
    EXPECT_EQ(harness->Prefs().GetInt("level"), c.levelAfter);
    EXPECT_EQ(game::GameManager::TotalCoin(), c.coinsAfter);
    harness->StepSeconds(0.6f);
    EXPECT_EQ(CashLabel(), game::Extention::ChangeFormatOfNumber(c.coinsAfter));
  }
  // The bonus bar multiplies what it shows, and tops out the same way.
  game::LevelManager::instance->totalScore = INT_MAX / 2 + 1;
  game::Bonus& bonus = *game::Bonus::instance;
  bonus.state = 1;
  bonus.IndexUp();
  EXPECT_EQ(bonus.multiplyCoin, INT_MAX);
}

}  // namespace
