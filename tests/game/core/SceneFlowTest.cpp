#include <gtest/gtest.h>

#include <functional>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/content/GameScenes.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/PlayArea.h"
#include "game/core/UpperPanel.h"
#include "game/input/InputPanel.h"
#include "tests/game/Scenario.h"

namespace {

TEST(SceneLoader, LoadsTheGameSceneAfterItsDelay) {
  engine::Log::SetQuiet(true);
  engine::HeadlessHarness h;
  game::GameScenes::Register(h.GetRuntime().Scenes());
  h.GetRuntime().Scenes().LoadScene(game::GameScenes::kStartup);
  h.GetRuntime().Scenes().ApplyPendingLoad(h.GetRuntime().GetWorld());
  // The two steps bracket the delay: at 0.75 s the startup scene must still be active, and at 0.85
  // s the game scene must have replaced it.
  h.StepSeconds(0.75f);
  EXPECT_EQ(h.GetRuntime().Scenes().ActiveSceneIndex(), game::GameScenes::kStartup);
  h.StepSeconds(0.1f);
  EXPECT_EQ(h.GetRuntime().Scenes().ActiveSceneIndex(), game::GameScenes::kGame);
}

class TopBarFixture : public Scenario {
 protected:
  engine::Transform& TopBar() { return game::UpperPanel::instance->GetTransform(); }
  std::string LevelLabel() {
    return TopBar()
        .GetChild(game::UpperPanel::kLevelLabelChild)
        .Owner()
        .GetComponentInChildren<engine::Text>(true)
        ->GetText();
  }
};

class UpperPanelTest : public TopBarFixture {};
class InputPanelTest : public TopBarFixture {};

constexpr const char* kTwoMoves = "moves 2\nvalues 1 2\ngrid\nR1 .  .  .  .\n";

TEST_F(UpperPanelTest, LevelLabelShowsTheStoredLevel) {
  struct Case {
    std::optional<int> level;
    const char* label;
  };
  // With no stored level the label falls back to 1. Levels 12 and 26 lie past the two levels
  // booted here, so the label must show the stored number and not a position in the list.
  for (Case c : {Case{std::nullopt, "Level 1"}, Case{12, "Level 12"}, Case{26, "Level 26"}}) {
    Options options;
    if (c.level) options.preferences = {{"level", *c.level}};
    BootLevels({kTwoMoves, kTwoMoves}, options);
    EXPECT_EQ(LevelLabel(), c.label);
  }
}

TEST_F(UpperPanelTest, RetryReloadsWithProgressUnchangedAndReportsAFinish) {
  BootLevels({kTwoMoves, kTwoMoves}, Stored({{"level", 2}, {"totalCoin", 120}}));
  // Using one of the two moves takes the counter from 2 to 1, so the 2 expected after the retry
  // can only come from a fresh round.
  Drop(0, 2, 0);
  harness->StepSeconds(0.5f);
  ASSERT_EQ(Grid().Round().movementCount, 1);
  // The static instance points at a new grid after the reload, so the old id is kept to tell the
  // two apart.
  engine::ObjectId before = game::BlockGrid::instance.Id();
  harness->Prefs().ClearWrites();
  harness->AnalyticsEvents().Clear();

  game::UpperPanel::instance->RetryButtonHandleEvent();
  harness->Step(2);

  ASSERT_TRUE(game::BlockGrid::instance);
  EXPECT_NE(game::BlockGrid::instance.Id(), before);
  EXPECT_EQ(Grid().Round().movementCount, 2);
  EXPECT_EQ(BoardText(), "R1 . . . .");
  EXPECT_NE(TrayCube(0), nullptr);
  EXPECT_EQ(game::GameManager::Level(), 2);
  EXPECT_EQ(game::GameManager::TotalCoin(), 120);
  EXPECT_TRUE(harness->Prefs().Writes().empty());
  // The whole list is compared, so order counts: the abandoned level is reported as finished
  // without a win before its new start is reported.
  EXPECT_EQ(harness->AnalyticsEvents().Events(),
            (std::vector<engine::AnalyticsEvent>{game::LevelAnalytics::Finished(false, 0.0f, 2),
                                                 game::LevelAnalytics::Started(2)}));
}

// Retry at any moment of a level gives the same fresh level at full speed.
TEST_F(UpperPanelTest, RetryAtAnyMomentGivesAFreshLevelAtFullSpeed) {
  constexpr const char* kLevel = "moves 2\nvalues 1 2\ngrid\nR1 . . . . . . .\n";
  struct Moment {
    const char* what;
    std::function<void(Scenario&)> reach;
  };
  const Moment moments[] = {
      {"before any drop", [](Scenario&) {}},
      {"during a drag",
       [](Scenario& s) {
         s.Press(0);
         s.HoldOver(s.DragOf(*s.TrayCube(0)), 3, 0);
       }},
      {"during a drop's bounce",
       [](Scenario& s) {
         s.Drop(0, 7, 0);
         s.harness->Step(3);
       }},
      {"in the slow motion",
       [](Scenario& s) {
         s.Drop(0, 7, 0);
         s.Drop(1, 4, 0);
         s.harness->StepUntil([&s] { return s.Grid().SpreadStarted(); }, 1.0f);
         s.harness->Step(5);
       }},
      {"while the numbers fly",
       [](Scenario& s) {
         s.Drop(0, 7, 0);
         s.Drop(1, 4, 0);
         s.harness->StepUntil([&s] { return s.Grid().Resolved(); }, 10.0f);
         s.harness->Step(10);
       }},
      {"after the outcome",
       [](Scenario& s) {
         s.Drop(0, 7, 0);
         s.Drop(1, 4, 0);
         s.PlayOut();
         s.harness->StepSeconds(0.5f);
       }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    BootLevels({kLevel});
    m.reach(*this);
    // Reaching a moment may itself save progress, as a finished level can, so the record is
    // emptied here and holds only what the retry writes.
    harness->Prefs().ClearWrites();
    game::UpperPanel::instance->RetryButtonHandleEvent();
    harness->Step(2);
    // The drag case retries with the pointer still down. It is let go here so that the drops below
    // begin with a new press.
    if (engine::Input::GetPointer()) Release();

    // The time scale is global and outlives a scene, so a retry in the slow motion has to put it
    // back.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(BoardText(), "R1 . . . . . . .");
    EXPECT_EQ(Grid().Round().movementCount, 2);
    EXPECT_EQ(game::LevelManager::gamestate, game::GameState::BeforeStart);
    EXPECT_TRUE(harness->Prefs().Writes().empty());
    // The fresh level plays to its end.
    Drop(0, 7, 0);
    Drop(1, 4, 0);
    EXPECT_TRUE(PlayOut());
    // Numbers grow by one per tile away from their source: R1 on tile 0 gives R2 and R3, Y2 on
    // tile 4 gives Y3 on both sides, and Y1 on tile 7 gives Y2 on tile 6.
    EXPECT_EQ(BoardText(), "R1 R2 R3 Y3 Y2 Y3 Y2 Y1");
  }
}

TEST_F(InputPanelTest, OnlyTheFirstTapOnTheInputPanelStartsTheGame) {
  BootLevels({kTwoMoves});
  ASSERT_EQ(game::LevelManager::gamestate, game::GameState::BeforeStart);
  ASSERT_FALSE(TopBar().GetChild(game::UpperPanel::kInPlayChild).Owner().ActiveSelf());
  ASSERT_TRUE(TopBar().GetChild(game::UpperPanel::kBeforeStartChild).Owner().ActiveSelf());
  // The middle of the screen is the input panel (the board lies behind it).
  glm::vec2 middle = engine::Camera::ScreenSize() * 0.5f;

  harness->Tap(middle);

  EXPECT_EQ(game::LevelManager::gamestate, game::GameState::Normal);
  EXPECT_TRUE(TopBar().GetChild(game::UpperPanel::kInPlayChild).Owner().ActiveSelf());
  EXPECT_FALSE(TopBar().GetChild(game::UpperPanel::kBeforeStartChild).Owner().ActiveSelf());
  EXPECT_FALSE(game::PlayArea::instance->Owner().ActiveSelf());

  // Were the start run again it would switch the bar back.
  TopBar().GetChild(game::UpperPanel::kInPlayChild).Owner().SetActive(false);
  TopBar().GetChild(game::UpperPanel::kBeforeStartChild).Owner().SetActive(true);
  harness->Tap(middle);
  EXPECT_FALSE(TopBar().GetChild(game::UpperPanel::kInPlayChild).Owner().ActiveSelf());
  EXPECT_TRUE(TopBar().GetChild(game::UpperPanel::kBeforeStartChild).Owner().ActiveSelf());
  EXPECT_EQ(game::LevelManager::gamestate, game::GameState::Normal);
}

}  // namespace
