// The level map and replays through the real scene: wins, losses and replays
// pressed on the map's buttons, and what the map then shows and what was paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/LevelChoice.h"
#include "game/core/UpperPanel.h"
#include "game/diagnostics/ScriptRunner.h"
#include "game/rules/LevelStars.h"
#include "game/ui/LevelMap.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

// One cube by a red tile on a row: the tile it takes decides the margin (see
// LevelStarsTest). Five wins everywhere: 3 stars at x 1, 2 at x 2 and 3, 1 at x 4.
const std::string kFiveRow = "moves 1\nvalues 4\ngrid\nR1 .  .  .  .\n";
// Won only at x 1 (3 stars); x 2 and 3 lose.
const std::string kLosable = "moves 1\nvalues 3\ngrid\nR4 .  .  .\n";
constexpr int kStoredRandom = 7;  // must survive every replay untouched

struct LevelMapTest : RoundTripFixture {
  std::string collectCaption;  // on the last victory card, as pressed

  void BootFive(int level, int coins) {
    BootTemplates({kFiveRow, kLosable, kFiveRow, kFiveRow, kFiveRow},
                  WithPrefs({{"level", level}, {"totalCoin", coins}, {"randomLevel", kStoredRandom}}));
  }

  engine::GameObject& Named(const std::string& name) {
    engine::GameObject* o = game::ScriptRunner::FindPressable(harness->GetRuntime().GetWorld(), name);
    EXPECT_NE(o, nullptr) << name << " is not on screen";
    return *o;
  }
  void Press(const std::string& name) { Tap(*Named(name).GetComponent<engine::RectTransform>()); }
  void StepUntilReloaded(int loadsBefore) {
    ASSERT_TRUE(harness->StepUntil([&] { return LoadCount() > loadsBefore; }, 5.0f)) << "no reload";
    harness->Step();
  }

  // Drops the cube on (x, 0), plays out and presses the result card's button.
  bool Play(int x) {
    Drop(0, x, 0);
    EXPECT_TRUE(PlayOut());
    bool won = Grid().Round().Result()->PlayerWins();
    int loads = LoadCount();
    if (won) {
      EXPECT_TRUE(harness->StepUntil([&] { return VictoryContent().ActiveSelf(); }, 3.0f));
      harness->StepSeconds(0.3f);
      collectCaption = game::VictoryPanel::instance->collectCaption->GetText();
      Tap(VictoryButton());
    } else {
      EXPECT_TRUE(harness->StepUntil([&] { return LoseChild(2).ActiveSelf(); }, 3.0f));
      Tap(LoseButton());
    }
    StepUntilReloaded(loads);
    return won;
  }

  void Replay(int level) {
    if (!game::LevelMap::instance->IsOpen()) Press("mapButton");
    int loads = LoadCount();
    Press("LevelButton" + std::to_string(level));
    StepUntilReloaded(loads);
    ASSERT_EQ(game::LevelManager::instance->CreatedTemplateIndex(), level - 1) << "the replay built another board";
    ASSERT_TRUE(game::LevelManager::instance->IsReplay());
  }

  const game::LevelMap::LevelView& View(int level) { return game::LevelMap::instance->levels.at(level - 1); }
};

TEST_F(LevelMapTest, ShowsBestStarsAndLocksAfterWinsLossesAndReplays) {
  BootFive(1, 100);
  ASSERT_TRUE(Play(2));  // level 1, two stars, pays its 15
  EXPECT_EQ(game::GameManager::BestStars(1), 2);
  ASSERT_FALSE(Play(2));  // level 2 lost: a quarter of 4
  ASSERT_TRUE(Play(1));   // level 2 won at its best: 12
  EXPECT_EQ(harness->Prefs().GetInt("level"), 3);
  const int coins = game::GameManager::TotalCoin();
  EXPECT_EQ(coins, 100 + 15 + 1 + 12);
  game::GameManager::SetRandomLevel(kStoredRandom);  // the wins cleared it; the replays must not

  Replay(1);
  EXPECT_EQ(game::UpperPanel::instance->levelLabel->GetText(), "Replay 1");
  ASSERT_TRUE(Play(1));  // three stars now; 22 pays a quarter
  EXPECT_EQ(game::GameManager::TotalCoin(), coins + 5);
  EXPECT_TRUE(game::LevelMap::instance->IsOpen()) << "a replay's card returns to the map";
  EXPECT_FALSE(game::LevelManager::instance->IsReplay()) << "under the map is the current level";
  Replay(1);
  ASSERT_TRUE(Play(4));  // one star: the best is kept, and no new best pays nothing
  EXPECT_EQ(game::GameManager::TotalCoin(), coins + 5);
  Replay(2);
  ASSERT_FALSE(Play(3));  // a lost replay pays nothing and replays the same board
  EXPECT_EQ(game::GameManager::TotalCoin(), coins + 5);
  EXPECT_EQ(game::LevelManager::instance->CreatedTemplateIndex(), 1);
  EXPECT_TRUE(game::LevelManager::instance->IsReplay());

  EXPECT_EQ(harness->Prefs().GetInt("level"), 3) << "replays moved the level";
  EXPECT_EQ(harness->Prefs().GetInt("randomLevel"), kStoredRandom) << "replays touched the random pick";

  Press("mapButton");
  struct Expect {
    int level;
    bool open;
    int lit;
  } expected[] = {{1, true, 3}, {2, true, 3}, {3, true, 0}, {4, false, 0}, {5, false, 0}};
  for (const Expect& e : expected) {
    SCOPED_TRACE("level " + std::to_string(e.level));
    const auto& v = View(e.level);
    EXPECT_EQ(v.button->Interactable(), e.open);
    EXPECT_EQ(v.lock->ActiveSelf(), !e.open);
    EXPECT_EQ(v.stars->Owner().ActiveSelf(), e.open);
    EXPECT_EQ(v.stars->Lit(), e.lit);
  }
  EXPECT_EQ(game::LevelMap::instance->playCaption->GetText(), "PLAY LEVEL 3");

  // A locked level does nothing; the current level is one press away.
  int loads = LoadCount();
  Press("LevelButton4");
  harness->StepSeconds(0.5f);
  EXPECT_EQ(LoadCount(), loads);
  Press("mapPlayButton");
  StepUntilReloaded(loads);
  EXPECT_FALSE(game::LevelManager::instance->IsReplay());
  EXPECT_EQ(game::LevelManager::instance->CreatedTemplateIndex(), 2);
  EXPECT_EQ(game::UpperPanel::instance->levelLabel->GetText(), "Level 3");
}

TEST_F(LevelMapTest, AReplayPaysAQuarterOnANewBestWhereTheCurrentLevelPaysInFull) {
  // The same board, played on and replayed, with the same placement (22, three stars).
  struct Case {
    bool replay;
    int bestBefore;
    int pay;
  } cases[] = {{false, 0, 22}, {true, 0, 22 / 4}, {true, 2, 22 / 4}, {true, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.replay ? "replay" : "current") + " over " + std::to_string(c.bestBefore) + " stars");
    BootTemplates({kFiveRow, kLosable, kFiveRow, kFiveRow, kFiveRow}, WithPrefs({{"level", 3},
                                                                                 {"totalCoin", 50},
                                                                                 {"randomLevel", kStoredRandom},
                                                                                 {"stars1", c.bestBefore},
                                                                                 {"stars3", c.bestBefore}}));
    if (c.replay) Replay(1);
    const std::string caption = c.pay > 0 ? "COLLECT <sprite=0>" + std::to_string(c.pay) : "BACK TO MAP";
    ASSERT_TRUE(Play(1));
    EXPECT_EQ(collectCaption, caption);
    // The finish is reported for the level that was played, as its start was.
    std::string finished;
    for (const auto& e : harness->AnalyticsEvents().Events())
      if (e.name == "level_finished") finished = e.ToJsonLine();
    EXPECT_NE(finished.find(c.replay ? "\"level\":1}" : "\"level\":3}"), std::string::npos) << finished;
    EXPECT_EQ(game::GameManager::TotalCoin(), 50 + c.pay);
    EXPECT_EQ(game::GameManager::BestStars(c.replay ? 1 : 3), 3);
    EXPECT_EQ(harness->Prefs().GetInt("level"), c.replay ? 3 : 4);
    EXPECT_EQ(harness->Prefs().GetInt("randomLevel"), c.replay ? kStoredRandom : 0);
    harness.reset();
  }
}

TEST_F(LevelMapTest, OpensOnTheCurrentLevelsPageAndGoesNoFurtherThanThere) {
  BootFive(1, 0);
  Press("mapButton");
  game::LevelMap& map = *game::LevelMap::instance;
  EXPECT_TRUE(map.IsOpen());
  EXPECT_EQ(map.Page(), 0);
  // The player's own level, not a replay: the map just closes over it.
  int loads = LoadCount();
  Press("LevelButton1");
  harness->StepSeconds(0.5f);
  EXPECT_EQ(LoadCount(), loads);
  EXPECT_FALSE(map.IsOpen());
  // A stored replay request for a level not yet beaten builds the current level.
  game::LevelChoice::ChooseReplay(4);
  harness->GetRuntime().Scenes().LoadScene(game::GameScenes::kGame);
  StepUntilReloaded(loads);
  EXPECT_FALSE(game::LevelManager::instance->IsReplay());
  EXPECT_EQ(game::LevelManager::instance->CreatedTemplateIndex(), 0);
}

TEST_F(LevelMapTest, ShippedChaptersAndTheirStarMarginsReachTheMap) {
  Boot();
  auto asset = game::LevelAssetCreate::Load();
  // Every shipped board found in the table the build made: none solved at start.
  for (const auto& level : asset->levelDefinitions)
    EXPECT_EQ(asset->starMargins.count(game::LevelStars::Fingerprint(*level)), 1u) << level->file;
  Press("mapButton");
  game::LevelMap& map = *game::LevelMap::instance;
  ASSERT_EQ(map.levels.size(), asset->levelDefinitions.size());
  ASSERT_EQ(map.pages.size(), 4u);  // twelve chapters, three a page
  auto caption = [&](int page, int chapter) {
    auto& block = map.pages[static_cast<size_t>(page)]->GetTransform().GetChild(chapter);
    return block.GetChild(0).Owner().GetComponent<engine::Text>()->GetText();
  };
  EXPECT_EQ(caption(0, 0), "1. One Rival");
  EXPECT_EQ(caption(0, 2), "3. Holes");
  EXPECT_EQ(game::ScriptRunner::FindPressable(harness->GetRuntime().GetWorld(), "LevelButton31"), nullptr);
  Press("mapNextButton");
  EXPECT_EQ(caption(1, 0), "4. Three Rivals");
  EXPECT_FALSE(Named("LevelButton31").GetComponent<engine::Button>()->Interactable()) << "locked on a first start";
  Press("mapPrevButton");
  EXPECT_EQ(map.Page(), 0);
}

}  // namespace
