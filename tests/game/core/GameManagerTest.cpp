// The progress store as the real game scene seeds and keeps it.
#include <climits>

#include "game/core/GameManager.h"
#include "tests/game/Scenario.h"

namespace {

using game::GameManager;

class GameManagerTest : public Scenario {};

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

  const std::vector<std::pair<std::string, int>> seeded{{"level", 1},      {"vibration", 1}, {"soundLevel", 1},
                                                        {"tutorial", 1},   {"firstStart", 0}, {"colorIndex", 0},
                                                        {"totalCoin", 0}};
  const auto& writes = harness->Prefs().Writes();
  ASSERT_GE(writes.size(), seeded.size());
  EXPECT_EQ(std::vector(writes.begin(), writes.begin() + static_cast<long>(seeded.size())), seeded);
  EXPECT_FALSE(harness->Prefs().HasKey("randomLevel"));
  EXPECT_EQ(GameManager::RandomLevel(), 1);
  EXPECT_EQ(GameManager::Sound(), 1);
  EXPECT_EQ(GameManager::Tutorial(), 1);
}

TEST_F(GameManagerTest, StoredValuesSurviveSeeding) {
  const std::vector<std::pair<std::string, int>> stored{{"level", 2},      {"totalCoin", 350}, {"vibration", 0},
                                                        {"soundLevel", 0}, {"tutorial", 0},    {"colorIndex", 3},
                                                        {"firstStart", 1}, {"randomLevel", 0}};
  BootLevels({kTwoTiles, kTwoTiles}, Stored(stored));
  for (const auto& [key, value] : stored) {
    EXPECT_EQ(harness->Prefs().GetInt(key), value) << key;
    for (const auto& write : harness->Prefs().Writes()) EXPECT_NE(write.first, key) << "rewrote " << key;
  }
  EXPECT_EQ(GameManager::TotalCoin(), 350);
}

TEST_F(GameManagerTest, ReloadKeepsTheFirstManagerAndWritesNothing) {
  BootLevels({kTwoTiles});
  GameManager* first = GameManager::instance.Get();
  ASSERT_NE(first, nullptr);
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
    EXPECT_EQ(harness->Prefs().GetInt("totalCoin"), coins);
    EXPECT_EQ(game::LevelManager::instance->TotalCoin(), coins);
  }
  EXPECT_EQ(raised, 4);
}

}  // namespace
