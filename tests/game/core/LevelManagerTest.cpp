// Which level template the stored progress builds, through the real scene.
#include <optional>
#include <set>

#include "engine/app/Runtime.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/UpperPanel.h"
#include "tests/game/Scenario.h"

namespace {

using game::GameManager;

// Templates told apart by their first cube: template i weighs i + 1.
std::vector<std::string> TemplateLevels(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("moves 1\nvalues " + std::to_string(i + 1) + "\ngrid\nR1 . .\n");
  return out;
}

class LevelManagerTest : public Scenario {
 protected:
  // Undoes the weight given by TemplateLevels: a first cube of weight 12 means template index 11.
  int BuiltTemplate() { return Grid().startingBlockValue.at(0) - 1; }
};

struct SelectionCase {
  const char* what;
  int templates;
  int level;
  std::optional<int> storedRandom;  // nullopt: the key was never written
  int lowest, highest;              // the template index built lies in this range
  bool storesPick;                  // the pick is written to "randomLevel"
};

TEST_F(LevelManagerTest, PicksTheTemplateFromTheStoredLevel) {
  // Levels count from 1 and templates from 0, so level 12 of 12 builds index 11. Past the end, a
  // stored 0 means nothing is drawn yet: the pick comes from index 10 upwards, or from 0 when
  // there are fewer than 11 templates. A missing key reads as 1, which counts as an earlier pick
  // and builds template 1. A stored 12 is beyond the last index, 11, and is drawn again.
  const SelectionCase cases[] = {
      {"first level", 12, 1, std::nullopt, 0, 0, false},
      {"last template", 12, 12, std::nullopt, 11, 11, false},
      {"past the end, nothing drawn yet", 12, 13, 0, 10, 11, true},
      {"past the end, drawn earlier", 12, 13, 5, 5, 5, false},
      {"past the end, key never written", 12, 13, std::nullopt, 1, 1, false},
      {"past the end, stored pick beyond the list", 12, 13, 12, 10, 11, true},
      {"fewer than 11 templates", 4, 5, 0, 0, 3, true},
      {"fewer than 11 templates, stored pick beyond the list", 4, 9, 7, 0, 3, true},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, int>> prefs{{"level", c.level}};
    // A missing key and a stored 0 lead to different templates, so the key is left out instead of
    // being written as 0.
    if (c.storedRandom) prefs.push_back({"randomLevel", *c.storedRandom});
    BootLevels(TemplateLevels(c.templates), Stored(prefs));

    int built = BuiltTemplate();
    EXPECT_GE(built, c.lowest);
    EXPECT_LE(built, c.highest);
    bool wrote = false;
    for (const auto& [key, value] : harness->Prefs().Writes())
      if (key == "randomLevel") {
        wrote = true;
        EXPECT_EQ(value, built);
      }
    EXPECT_EQ(wrote, c.storesPick);
    // The pick changes only the template. The stored level, and the level reported to analytics
    // below, stay at 13 even when template 10 or 11 is built.
    EXPECT_EQ(GameManager::Level(), c.level);
    const auto& events = harness->AnalyticsEvents().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], game::LevelAnalytics::Started(c.level));
  }
}

TEST_F(LevelManagerTest, RetryPastTheEndReplaysTheStoredPick) {
  BootLevels(TemplateLevels(12), Stored({{"level", 13}, {"randomLevel", 0}}));
  int first = BuiltTemplate();
  int stored = GameManager::RandomLevel();
  ASSERT_EQ(first, stored);
  // The first boot stored its pick, which is a write of its own. Clearing it leaves only what the
  // retry writes.
  harness->Prefs().ClearWrites();

  game::UpperPanel::instance->RetryButtonHandleEvent();
  harness->Step(2);

  EXPECT_EQ(BuiltTemplate(), first);
  EXPECT_EQ(GameManager::RandomLevel(), stored);
  EXPECT_TRUE(harness->Prefs().Writes().empty());
}

// Every template of the random range is reachable and none outside it.
TEST_F(LevelManagerTest, RandomPickCoversItsWholeRange) {
  struct RangeCase {
    int templates, lowest;
  };
  // The picks come from static calls, so a harness with no scene loaded is enough.
  engine::HeadlessHarness run;
  for (RangeCase c : {RangeCase{25, 10}, RangeCase{11, 10}, RangeCase{4, 0}, RangeCase{1, 0}}) {
    SCOPED_TRACE(c.templates);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      // Back to nothing drawn. Otherwise the first pick would be replayed and the set would hold a
      // single index.
      GameManager::SetRandomLevel(0);
      int index = game::LevelManager::TemplateIndexFor(c.templates + 1, c.templates);
      ASSERT_GE(index, c.lowest);
      ASSERT_LT(index, c.templates);
      ASSERT_EQ(GameManager::RandomLevel(), index);
      seen.insert(index);
    }
    // With each index already checked to be in range, the count proves full coverage: 25 templates
    // must give 15 different picks, 10 to 24.
    EXPECT_EQ(static_cast<int>(seen.size()), c.templates - c.lowest);
  }
}

}  // namespace
