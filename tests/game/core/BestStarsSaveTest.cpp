// The best stars kept by the real game in its real store: a claim killed at
// every sync keeps coins, level and stars together, and what was kept is what
// the map shows at the next start.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/SqlitePreferences.h"
#include "game/diagnostics/ScriptRunner.h"
#include "game/ui/LevelMap.h"
#include "tests/game/GameFixture.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(CUBEFLOOD_BINARY_DIR) / "bin" / "cubeflood";
// Level 1 of the shipped list at its best tile: 39 coins and three stars.
constexpr const char* kClaim = "place 0,1\nwait 4\npress nextButton\nwait 0.5\n";
constexpr int kWinCoins = 39;

struct BestStarsSaveTest : GameFixture {
  std::string dataDir;

  BestStarsSaveTest() {
    static int counter = 0;
    dataDir = (std::filesystem::temp_directory_path() /
               ("cubeflood-stars-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
    Fresh();
  }
  ~BestStarsSaveTest() override {
    harness.reset();
    std::filesystem::remove_all(dataDir);
  }
  void Fresh() {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
  }
  int Stored(const std::string& key, int missing) {
    engine::SqlitePreferences prefs(dataDir + "/prefs.sqlite");
    return prefs.GetInt(key, missing);
  }
  // The game as its own process, under `wrapper` (strace) when given; the wait status.
  int Run(const std::string& script, const std::vector<std::string>& wrapper = {}) {
    std::string path = dataDir + "/../" + std::filesystem::path(dataDir).filename().string() + ".script";
    std::ofstream(path) << script;
    std::vector<std::string> args = wrapper;
    for (const char* a : {kGame.c_str(), "--headless", "--data-dir", dataDir.c_str(), "--script", path.c_str()})
      args.push_back(a);
    pid_t pid = ::fork();
    if (pid == 0) {
      int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove(path);
    return status;
  }
  static bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

TEST_F(BestStarsSaveTest, AKillAtAnySyncOfTheClaimKeepsCoinsLevelAndStarsTogether) {
  if (!std::filesystem::exists(kGame)) GTEST_SKIP() << "the game is not built at " << kGame;
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  int claimed = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 200) << "the run never got past its syncs";
    SCOPED_TRACE("killed at sync " + std::to_string(n));
    Fresh();
    int status = Run(kClaim, {"strace", "-f", "-o", "/dev/null", "-e", "trace=fsync,fdatasync", "-e",
                              "inject=fsync,fdatasync:signal=KILL:when=" + std::to_string(n)});
    int level = Stored("level", 1), coins = Stored("totalCoin", 0), stars = Stored("stars1", 0);
    bool before = level == 1 && coins == 0 && stars == 0;
    bool after = level == 2 && coins == kWinCoins && stars == 3;
    EXPECT_TRUE(before || after) << "level " << level << ", coins " << coins << ", stars " << stars;
    claimed += after;
    if (!Killed(status)) {
      EXPECT_TRUE(after) << "an unkilled run did not claim";
      break;
    }
  }
  EXPECT_GT(claimed, 0);
}

TEST_F(BestStarsSaveTest, StarsKeptThroughAKillAreOnTheMapAtTheNextStart) {
  if (!std::filesystem::exists(kGame)) GTEST_SKIP() << "the game is not built at " << kGame;
  ASSERT_TRUE(Killed(Run("place 0,1\nwait 4\npress nextButton\ndie\n")));
  ASSERT_EQ(Stored("stars1", 0), 3);
  // A worse replay of it afterwards keeps the best.
  ASSERT_EQ(Run("press mapButton\npress LevelButton1\nwait 0.5\nplace 2,2\nwait 4\npress nextButton\nwait 2.5\n"), 0);
  EXPECT_EQ(Stored("stars1", 0), 3);
  EXPECT_EQ(Stored("level", 0), 2);
  EXPECT_EQ(Stored("totalCoin", 0), kWinCoins) << "a replay that is no new best pays nothing";

  engine::HeadlessHarness::Options o;
  o.dataDir = dataDir;
  o.preferences = {{"level", Stored("level", 1)}, {"stars1", Stored("stars1", 0)}, {"firstStart", 1}};
  Boot("", o);
  engine::GameObject* mapButton = game::ScriptRunner::FindPressable(harness->GetRuntime().GetWorld(), "mapButton");
  ASSERT_NE(mapButton, nullptr);
  game::LevelMap::instance->Open();
  EXPECT_EQ(game::LevelMap::instance->levels.at(0).stars->Lit(), 3);
  EXPECT_TRUE(game::LevelMap::instance->levels.at(1).button->Interactable());
  EXPECT_FALSE(game::LevelMap::instance->levels.at(2).button->Interactable());
}

}  // namespace
