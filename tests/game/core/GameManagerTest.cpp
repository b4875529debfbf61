// The progress store as the real game scene seeds and keeps it.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "game/core/GameManager.h"
#include "tests/game/Scenario.h"

namespace {

using game::GameManager;

class GameManagerTest : public Scenario {};

// The board is never played here. The tests only need a level that loads, and they look at the
// preference store around it.
constexpr const char* kTwoTiles = "moves 1\nvalues 1\ngrid\nR1 .\n";

TEST_F(GameManagerTest, FirstLaunchSeedsEveryKeyButRandomLevelInOrder) {
  bool readBeforeSeeding = false;
  BootLevels({kTwoTiles}, {}, [&] {
    // The plain reads of a fresh install, before any GameManager exists.
    EXPECT_EQ(GameManager::Sound(), 0);
    EXPECT_EQ(GameManager::Tutorial(), 0);
    EXPECT_EQ(GameManager::RandomLevel(), 1);
    EXPECT_EQ(GameManager::Level(), 1);
    EXPECT_EQ(GameManager::Vibration(), 1);
    readBeforeSeeding = true;
  });
  ASSERT_TRUE(readBeforeSeeding);

  const std::vector<std::pair<std::string, int>> seeded{{"level", 1},    {"vibration", 1},  {"soundLevel", 1},
                                                        {"tutorial", 1}, {"firstStart", 0}, {"colorIndex", 0},
                                                        {"totalCoin", 0}};
  const auto& writes = harness->Prefs().Writes();
  ASSERT_GE(writes.size(), seeded.size());
  EXPECT_EQ(std::vector(writes.begin(), writes.begin() + static_cast<long>(seeded.size())), seeded);
  ASSERT_FALSE(harness->Prefs().Commits().empty());
  EXPECT_EQ(harness->Prefs().Commits().front(), seeded) << "seeded in one commit";
  EXPECT_FALSE(harness->Prefs().HasKey("randomLevel"));
  EXPECT_EQ(GameManager::RandomLevel(), 1);
  EXPECT_EQ(GameManager::Sound(), 1);
  EXPECT_EQ(GameManager::Tutorial(), 1);
}

TEST_F(GameManagerTest, StoredValuesSurviveSeeding) {
  // The first seven values each differ from what a fresh install is given, so a seeding that
  // ignored existing keys would change them.
  const std::vector<std::pair<std::string, int>> stored{{"level", 2},      {"totalCoin", 350}, {"vibration", 0},
                                                        {"soundLevel", 0}, {"tutorial", 0},    {"colorIndex", 3},
                                                        {"firstStart", 1}, {"randomLevel", 0}};
  // Two levels are needed because the stored level is 2. With only one, level 2 would lie past the
  // end, and the stored random level of 0 would make the game draw a pick and write that key.
  BootLevels({kTwoTiles, kTwoTiles}, Stored(stored));
  for (const auto& [key, value] : stored) {
    EXPECT_EQ(harness->Prefs().GetInt(key), value) << key;
    // Looks at the writes as well as the values, so rewriting a key with the value it already had
    // fails too.
    for (const auto& write : harness->Prefs().Writes()) EXPECT_NE(write.first, key) << "rewrote " << key;
  }
  EXPECT_EQ(GameManager::TotalCoin(), 350);
}

TEST_F(GameManagerTest, ReloadKeepsTheFirstManagerAndWritesNothing) {
  BootLevels({kTwoTiles});
  GameManager* first = GameManager::instance.Get();
  ASSERT_NE(first, nullptr);
  // Drops the writes of the first boot, so the empty list expected at the end speaks for the
  // reload alone.
  harness->Prefs().ClearWrites();

  LoadGameScene();
  harness->Step();

  EXPECT_EQ(GameManager::instance.Get(), first);
  EXPECT_EQ(CountLive<GameManager>(), 1);
  EXPECT_TRUE(harness->Prefs().Writes().empty());
}

TEST_F(GameManagerTest, CoinTotalsAreStoredAsGiven) {
  BootLevels({kTwoTiles});
  int raised = 0;
  game::LevelManager::instance->OnTotalCoinChange.Subscribe([&raised] { ++raised; });
  for (int coins : {-40, 0, INT_MAX, INT_MIN}) {
    game::LevelManager::instance->SetTotalCoin(coins);
    // The store takes the raw number and only the getter clamps: -40 is stored as -40 but reads as
    // 0.
    EXPECT_EQ(harness->Prefs().GetInt("totalCoin"), coins);
    // A negative balance is never shown or spent.
    EXPECT_EQ(game::LevelManager::instance->TotalCoin(), std::max(coins, 0));
  }
  // One notification for each of the four calls, the negative totals included.
  EXPECT_EQ(raised, 4);
}

TEST_F(GameManagerTest, OutOfRangeValuesReadAsTheirDefaultAndStayStoredUntilWritten) {
  struct Case {
    const char* key;
    int stored;
    int (*read)();
    int readsAs;
  };
  const Case cases[] = {
      {"level", -5, GameManager::Level, 1},           {"level", 0, GameManager::Level, 1},
      {"totalCoin", -100, GameManager::TotalCoin, 0}, {"colorIndex", 999, GameManager::ColorIndex, 0},
      {"colorIndex", -1, GameManager::ColorIndex, 0},
      // The sound and vibration switches stay as stored: anything but 1 is off
      // where they are read (the settings and audio tests hold that).
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    engine::Log::ClearHistory();
    BootLevels({kTwoTiles}, Stored({{c.key, c.stored}}));
    EXPECT_EQ(c.read(), c.readsAs);
    EXPECT_EQ(c.read(), c.readsAs);
    EXPECT_EQ(harness->Prefs().GetInt(c.key), c.stored) << "reading must not rewrite the file";
    std::vector<std::string> lines;
    for (const std::string& line : engine::Log::History())
      if (line.find(std::string("'") + c.key + "'") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << "logged once per run, however often read";
    EXPECT_NE(lines[0].find(std::to_string(c.stored)), std::string::npos) << lines[0];
  }
  BootLevels({kTwoTiles}, Stored({{"level", -5}}));
  GameManager::SetLevel(3);
  EXPECT_EQ(GameManager::Level(), 3);
}

}  // namespace
