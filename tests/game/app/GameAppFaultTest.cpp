// The whole game, booted on a preferences file or data folder that cannot be
// used: the store says so once, with the path, and the game plays on.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/app/Runtime.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/SqlitePreferences.h"
#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#include "game/board/BlockGrid.h"
#include "game/content/GameScenes.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"
#include "tests/engine/services/WriteProtect.h"

using engine::Log;
using services_test::LogLinesWith;
using services_test::TempDir;
using services_test::WriteProtect;
using Store = engine::SqlitePreferences;

namespace {

constexpr int kSavedCoins = 100;
constexpr int kCoinsWon = 25;
constexpr float kSceneWaitSeconds = 3.0f;
constexpr int kRunFrames = 150;  // past the startup scene's delay into the game scene

// The read-only and locked cases start from a file with saved coins; the corrupt file and the
// missing folder have none to read.
enum class Fault { CorruptFile, ReadOnlyFile, ReadOnlyFolder, LockedFile, FolderCannotBeCreated };

struct FaultCase {
  const char* name;
  Fault fault;
  const char* reason;  // what the store's line must say
};
const FaultCase kFaults[] = {
    {"corrupt file", Fault::CorruptFile, "is corrupt"},
    {"read-only file", Fault::ReadOnlyFile, "is read-only"},
    {"read-only folder", Fault::ReadOnlyFolder, "cannot save"},
    {"file locked by another process", Fault::LockedFile, "locked"},
    {"data folder cannot be created", Fault::FolderCannotBeCreated, "cannot create data folder"},
};

// A data folder arranged to show one fault, kept that way while it lives.
class FaultyDataDir {
 public:
  // Builds the healthy state first and breaks it afterwards: coins must be saved before the file
  // or folder is protected or locked, or there would be nothing to read back.
  explicit FaultyDataDir(Fault fault) {
    dataDir_ = dir_.Path();
    // A path that runs through a regular file can never become a folder, whatever rights the user
    // has, so this fault needs no permission change.
    if (fault == Fault::FolderCannotBeCreated) {
      services_test::WriteBytes(dir_.File("plain"), "a regular file where the folder should be");
      dataDir_ = dir_.File("plain/data");
    }
    prefsPath_ = dataDir_ + "/" + Store::kFileName;
    switch (fault) {
      // An SQLite database starts with a fixed header text; a file of nothing but 'x' lacks it and
      // is refused as not being a database.
      case Fault::CorruptFile: services_test::WriteBytes(prefsPath_, std::string(4096, 'x')); break;
      case Fault::ReadOnlyFile:
        SaveCoins();
        protect_ = std::make_unique<WriteProtect>(prefsPath_);
        usable_ = protect_->Ok();
        break;
      case Fault::ReadOnlyFolder:
        SaveCoins();
        // Protects the folder, not the file. SQLite creates its rollback journal beside the
        // database, so a save fails here although the file's own permissions are untouched.
        protect_ = std::make_unique<WriteProtect>(dataDir_);
        usable_ = protect_->Ok();
        break;
      case Fault::LockedFile:
        SaveCoins();
        // A second connection holds an exclusive transaction open until the destructor. SQLite
        // makes connections within one process respect each other's locks, so no real second
        // process is needed.
        usable_ = sqlite3_open(prefsPath_.c_str(), &lock_) == SQLITE_OK &&
                  sqlite3_exec(lock_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        break;
      case Fault::FolderCannotBeCreated: break;
    }
    // Drops whatever arranging the fault logged, so the tests count only lines from the run
    // itself.
    Log::ClearHistory();
  }
  ~FaultyDataDir() {
    // Nothing was written in the transaction, so the commit only gives up the lock. If BEGIN had
    // failed, this returns an error that is ignored.
    if (lock_) sqlite3_exec(lock_, "COMMIT", nullptr, nullptr, nullptr);
    // Closing a null handle does nothing, which covers the faults without a lock. A handle from a
    // failed open must still be closed.
    sqlite3_close(lock_);
  }
  // A copy would share lock_ and close the same handle twice.
  FaultyDataDir(const FaultyDataDir&) = delete;
  FaultyDataDir& operator=(const FaultyDataDir&) = delete;

  // False when this system cannot arrange the fault (the case is skipped).
  bool Usable() const { return usable_; }
  const std::string& DataDir() const { return dataDir_; }
  const std::string& PrefsPath() const { return prefsPath_; }

 private:
  // The store lives only inside this function, so it is gone before the caller applies the fault.
  void SaveCoins() {
    Store prefs(prefsPath_);
    prefs.SetInt("totalCoin", kSavedCoins);
  }

  // Declared first and so destroyed last: protect_ goes while the folder still exists, and the
  // destructor body has closed the lock before either.
  TempDir dir_;
  std::string dataDir_;
  std::string prefsPath_;
  std::unique_ptr<WriteProtect> protect_;
  sqlite3* lock_ = nullptr;
  bool usable_ = true;
};

// Every warning and error of the run: one cause must give one line.
std::vector<std::string> ProblemLines() {
  std::vector<std::string> lines;
  // Searching backwards from position 0 can match only at the start of the line, so "error: "
  // further along does not count.
  for (const std::string& line : Log::History())
    if (line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) lines.push_back(line);
  return lines;
}

// What the store said about its file.
std::vector<std::string> StoreLines(const std::string& path) {
  std::vector<std::string> lines;
  // Both the tag and the path must appear, so a line about another preferences file is not
  // counted.
  for (const std::string& line : LogLinesWith("Preferences:"))
    if (line.find(path) != std::string::npos) lines.push_back(line);
  return lines;
}

// Booted as the game app boots: the data folder resolved, the SQLite store
// in it, the startup scene first; headless audio and in-memory analytics.
class BootedGame {
 public:
  // The scenes are registered before the startup scene is loaded by index, and the load is
  // requested before Start. The store's path comes from the resolved folder. The fixed seed keeps
  // runs alike.
  explicit BootedGame(const std::string& dataDir) {
    engine::DataDirectory data = engine::DataDirectory::Resolve(dataDir, "CubeFlood");
    engine::RuntimeServices s;
    s.dataDir = data.Path();
    s.assetDir = CUBEFLOOD_DEFAULT_ASSET_DIR;
    s.preferences = std::make_unique<Store>(data.File(Store::kFileName));
    s.analytics = std::make_unique<engine::MemoryAnalytics>();
    s.audio = std::make_unique<engine::HeadlessAudioDevice>();
    s.seed = 1;
    runtime_ = std::make_unique<engine::Runtime>(std::move(s));
    game::GameScenes::Register(runtime_->Scenes());
    runtime_->Scenes().LoadScene(game::GameScenes::kStartup);
    runtime_->Start();
  }
  engine::Runtime& Get() { return *runtime_; }
  // Runs whole frames and rounds up: if a frame were 0.4 s, a request for 1 s would run three,
  // starting at 0, 0.4 and 0.8. Zero seconds runs none.
  void Step(float seconds) {
    for (float t = 0; t < seconds; t += engine::HeadlessHarness::kFrameSeconds)
      runtime_->Frame(engine::HeadlessHarness::kFrameSeconds, {});
  }
  // Steps until the game scene is up with its board; false if it never is.
  bool WaitForGameScene() {
    // Looks before each frame, so it returns without running a spare one. The scene index alone is
    // not enough: callers use LevelManager::instance right after this, so the objects must exist
    // too.
    for (float t = 0; t < kSceneWaitSeconds; t += engine::HeadlessHarness::kFrameSeconds) {
      if (runtime_->Scenes().ActiveSceneIndex() == game::GameScenes::kGame && game::BlockGrid::instance &&
          game::LevelManager::instance)
        return true;
      runtime_->Frame(engine::HeadlessHarness::kFrameSeconds, {});
    }
    return false;
  }

 private:
  std::unique_ptr<engine::Runtime> runtime_;
};

// Only the fixture. The program's own class of the same name is written game::GameApp in the
// tests, since the bare name means this one there.
class GameApp : public services_test::QuietLog {};

}  // namespace

TEST_F(GameApp, HeadlessRunOnABrokenStoreLogsOneLineAndEndsNormally) {
  int unarranged = 0;
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    FaultyDataDir data(c.fault);
    if (!data.Usable()) {
      ++unarranged;
      continue;
    }
    const std::string frames = std::to_string(kRunFrames);
    const char* argv[] = {"cubeflood",  "--headless",
                          "--seed",     "1",
                          "--frames",   frames.c_str(),
                          "--data-dir", data.DataDir().c_str(),
                          "--assets",   CUBEFLOOD_DEFAULT_ASSET_DIR};
    std::string error;
    auto options = game::CommandLine::Parse(static_cast<int>(std::size(argv)), argv, error);
    ASSERT_TRUE(options) << error;
    int rc = game::GameApp::Run(*options, "cubeflood");
    Log::CloseFile();
    EXPECT_EQ(rc, 0);
    // A folder that cannot be created is one cause for every store: one line in all.
    std::vector<std::string> lines =
        c.fault == Fault::FolderCannotBeCreated ? ProblemLines() : StoreLines(data.PrefsPath());
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no line" : lines.back());
    EXPECT_NE(lines[0].find(data.DataDir()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
  if (unarranged > 0) GTEST_SKIP() << unarranged << " faults cannot be arranged on this system";
}

TEST_F(GameApp, CoinsStillChangeWhenTheStoreCannotBeUsed) {
  int unarranged = 0;
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    FaultyDataDir data(c.fault);
    if (!data.Usable()) {
      ++unarranged;
      continue;
    }
    // Declared after the faulty folder and so destroyed before it: the runtime also shuts down
    // with the fault in place.
    BootedGame game(data.DataDir());
    ASSERT_TRUE(game.WaitForGameScene());
    // Read from the game, not assumed, because some faults leave no saved coins to load. With a
    // read-only file it is 100, and the total must become 125.
    const int before = game::GameManager::TotalCoin();
    // What could still be read was read: a read-only file still holds its coins.
    if (c.fault == Fault::ReadOnlyFile || c.fault == Fault::ReadOnlyFolder) {
      EXPECT_EQ(before, kSavedCoins);
    }
    game::LevelManager::instance->SetTotalCoin(before + kCoinsWon);
    // Lets a second of frames pass, so a total that is reset after the failed save would be
    // noticed.
    game.Step(1.0f);
    EXPECT_EQ(game::GameManager::TotalCoin(), before + kCoinsWon);
    EXPECT_EQ(game.Get().Scenes().ActiveSceneIndex(), game::GameScenes::kGame);
    if (c.fault == Fault::FolderCannotBeCreated) continue;  // the folder's line is the game app's
    std::vector<std::string> lines = StoreLines(data.PrefsPath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
  if (unarranged > 0) GTEST_SKIP() << unarranged << " faults cannot be arranged on this system";
}

// Saves 100 coins, protects the folder, then sets 125 and 150. The running game must show 150
// while the file keeps 100.
TEST_F(GameApp, FolderTurningReadOnlyMidRunKeepsTheRunGoingAndTheFileAsItWas) {
  TempDir dir;
  const std::string path = dir.File(Store::kFileName);
  {
    // The inner block ends the game before the file is reopened. The protect object, declared
    // later, is destroyed first, so a save made during shutdown would show up in the last check.
    BootedGame game(dir.Path());
    ASSERT_TRUE(game.WaitForGameScene());
    game::LevelManager::instance->SetTotalCoin(kSavedCoins);
    // Proves the store worked until now, so the single line expected below comes from the
    // protection.
    ASSERT_TRUE(StoreLines(path).empty());

    WriteProtect protect(dir.Path());
    if (!protect.Ok()) GTEST_SKIP() << "cannot write-protect a folder here";
    game::LevelManager::instance->SetTotalCoin(kSavedCoins + kCoinsWon);
    game.Step(1.0f);
    game::LevelManager::instance->SetTotalCoin(kSavedCoins + 2 * kCoinsWon);
    game.Step(1.0f);
    EXPECT_EQ(game::GameManager::TotalCoin(), kSavedCoins + 2 * kCoinsWon);
    std::vector<std::string> lines = StoreLines(path);
    ASSERT_EQ(lines.size(), 1u) << "one line, not one per write";
    EXPECT_NE(lines[0].find("cannot save to " + path), std::string::npos) << lines[0];
  }
  // A new store reads the file itself, not the total the game held in memory.
  EXPECT_EQ(Store(path).GetInt("totalCoin"), kSavedCoins) << "the last value that reached the disk";
}
