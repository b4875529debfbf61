// The shop driven by scripts on the real game with its real files: a purchase
// from the very first start, and a kill in the middle of a random unlock.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/scene/MeshRenderer.h"
#include "engine/services/FileSystem.h"
#include "engine/services/SqlitePreferences.h"
#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#include "game/board/BeveledCube.h"
#include "game/shop/JsonHelper.h"
#include "tests/engine/services/TempDir.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

// The build directory comes in as a macro. RunInProcess passes this path to the game as its
// program path, and RunProcess executes it.
const std::filesystem::path kGame = std::filesystem::path(CUBEFLOOD_BINARY_DIR) / "bin" / "cubeflood";

struct ShopScriptTest : ShopFixture {
  std::string Data() { return dataDir; }
  void Store(const std::string& key, int value) {
    engine::SqlitePreferences prefs(dataDir + "/prefs.sqlite");
    prefs.SetInt(key, value);
  }
  int Stored(const std::string& key) {
    engine::SqlitePreferences prefs(dataDir + "/prefs.sqlite");
    return prefs.GetInt(key, -1);
  }
  std::string WriteScript(const std::string& text) {
    std::string path = dataDir + "/script.txt";
    std::ofstream(path) << text;
    return path;
  }
  int RunInProcess(const std::string& script) {
    std::vector<std::string> args{"cubeflood", "--headless", "--data-dir", dataDir, "--script", WriteScript(script)};
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::string error;
    auto options = game::CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), error);
    EXPECT_TRUE(options) << error;
    return options ? game::GameApp::Run(*options, kGame.string()) : -1;
  }
  // The game as its own process; the wait status.
  int RunProcess(const std::string& script) {
    std::string path = WriteScript(script);
    pid_t pid = ::fork();
    if (pid == 0) {
      int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execl(kGame.c_str(), "cubeflood", "--headless", "--data-dir", dataDir.c_str(), "--script", path.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  // A later start on the same folder, in this process.
  void Restart() {
    engine::HeadlessHarness::Options o;
    o.dataDir = dataDir;
    o.preferences = {{"firstStart", 1}, {"totalCoin", Stored("totalCoin")}};
    Boot("", o);
  }
};

TEST_F(ShopScriptTest, FromTheFirstStartWithCoinsStoredASkinIsBought) {
  Store("totalCoin", 1200);
  engine::Log::SetQuiet(true);
  ASSERT_EQ(RunInProcess("press shopButton\npress skinUpperButton\npress SkinSlotPiece1\nwait 0.2\n"), 0);
  // 1200 stored less the price of 1000 leaves 200.
  EXPECT_EQ(Stored("totalCoin"), 200);
  EXPECT_EQ(Stored("firstStart"), 1);
  std::string error;
  auto skins = game::JsonHelper::FromJsonSkins(SkinFile(), &error);
  ASSERT_TRUE(skins && error.empty()) << SkinFile();
  EXPECT_TRUE((*skins)[1].isOpened && (*skins)[1].isSelected);
  EXPECT_FALSE((*skins)[0].isSelected);
  Restart();
  auto* cube = Grid().playerBeveledCubeList.at(0);
  EXPECT_FLOAT_EQ(cube->Owner().GetComponent<engine::MeshRenderer>()->material().mainTextureOffset.y, 0.125f)
      << "the cubes wear skin row 1";
}

TEST_F(ShopScriptTest, AKillDuringAnUnlockLeavesCoinsAndThemesInAgreement) {
  if (!std::filesystem::exists(kGame)) GTEST_SKIP() << "the game is not built at " << kGame;
  // The kill comes right at the press, early in the travel and well into it. Eight locked themes
  // take at least six hops of about 0.4 s, so even 1.5 s falls before the end.
  for (const char* wait : {"0", "0.3", "1.5"}) {
    SCOPED_TRACE(wait);
    // Each round needs an empty folder, or the theme bought in the round before would still count
    // as opened.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Store("totalCoin", 1000);
    int status = RunProcess(std::string("press shopButton\npress unlockRandomButton\nwait ") + wait + "\ndie\n");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::string error;
    auto themes = game::JsonHelper::FromJsonThemes(ThemeFile(), &error);
    ASSERT_TRUE(themes && error.empty()) << ThemeFile();
    int opened = 0, selected = -1;
    for (const auto& t : *themes) {
      opened += t.isOpened;
      if (t.isSelected) selected = t.index;
    }
    int coins = Stored("totalCoin");
    // Two outcomes are consistent: paid with a second theme open and in use, or unpaid with theme
    // 0 alone. Coins gone without a theme, or a theme without payment, fails.
    EXPECT_TRUE((coins == 0 && opened == 2 && selected != 0) || (coins == 1000 && opened == 1 && selected == 0))
        << "coins " << coins << ", themes opened " << opened << ", in use " << selected;
    Restart();
    EXPECT_EQ(game::LevelAssetCreate::Load()->themeMat->mainTexture,
              game::LevelAssetCreate::Load()->themeTexture.at(static_cast<size_t>(selected)))
        << "the next start shows the theme that was bought";
    // The harness must let go of the folder before the next round deletes it.
    harness.reset();
  }
}

}  // namespace
