// The settings window driven by a script, as a player would: open it, turn
// the sound off, play a level; then start the game again on the same files.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/services/SqlitePreferences.h"
#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#include "game/diagnostics/ScriptRunner.h"
#include "tests/engine/services/TempDir.h"
#include "tests/game/Scenario.h"

namespace {

// Shared by both tests. The wait at the end leaves time for the level to finish and its result
// sound to play.
constexpr const char* kSoundOffAndPlay =
    "press settingsButton\n"
    "press b_soundImage\n"
    "press exitButton\n"
    "place 0,0\n"
    "wait 4\n";

// The directory lives as long as the fixture, so a second RunGame finds the files of the first.
struct SettingsScriptTest : Scenario {
  services_test::TempDir dir;

  // Runs the whole game from its command line and returns its exit code, or -1 if the arguments
  // don't parse.
  int RunGame(const std::string& script) {
    std::string path = dir.Path() + "/s.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the game reads it.
    std::ofstream(path) << script;
    std::vector<std::string> args{"cubeflood", "--headless", "--data-dir", dir.Path() + "/data", "--script", path};
    std::vector<const char*> argv;
    // These pointers reach into the strings of args, which must not change from here on.
    for (auto& a : args) argv.push_back(a.c_str());
    std::string error;
    auto options = game::CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), error);
    EXPECT_TRUE(options) << error;
    return options ? game::GameApp::Run(*options, "cubeflood") : -1;
  }
  int StoredSound() {
    engine::SqlitePreferences prefs(dir.Path() + "/data/prefs.sqlite");
    // The default of -1 tells a value that was never stored from a stored 0.
    return prefs.GetInt("soundLevel", -1);
  }
};

TEST_F(SettingsScriptTest, SoundTurnedOffInTheWindowSilencesEveryOneShotOfTheLevelPlayedAfter) {
  BootLevels({"moves 1\nvalues 2\ngrid\n. . . R1\n"});
  std::string error;
  auto script = game::ScriptRunner::Parse(kSoundOffAndPlay, "sound_off.txt", error);
  ASSERT_TRUE(script) << error;
  // Run on the fixture's own harness and not through RunGame, because the recorded sounds are read
  // afterwards.
  ASSERT_EQ(script->RunHeadless(harness->GetRuntime()), game::ScriptRunner::kPassed) << script->Error();
  EXPECT_EQ(harness->Prefs().GetInt("soundLevel"), 0);
  int oneShots = 0;
  for (const engine::PlayRecord& p : harness->Audio().Plays())
    if (p.oneShot) {
      ++oneShots;
      EXPECT_EQ(p.volumeScale, 0.0f) << p.clipName;
    }
  EXPECT_GE(oneShots, 2) << "the drop and the result each play one";
}

TEST_F(SettingsScriptTest, TheSwitchTurnedOffIsStillOffAfterARestart) {
  engine::Log::SetQuiet(true);
  ASSERT_EQ(RunGame(kSoundOffAndPlay), game::ScriptRunner::kPassed);
  EXPECT_EQ(StoredSound(), 0);
  // The next start seeds only what is missing.
  ASSERT_EQ(RunGame("press settingsButton\nwait 0.1\n"), game::ScriptRunner::kPassed);
  // A start that seeded over existing values would have put the sound back to 1.
  EXPECT_EQ(StoredSound(), 0);
}

}  // namespace
