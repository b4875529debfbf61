#include "engine/services/SqlitePreferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/services/MemoryPreferences.h"
#include "tests/engine/services/FaultyVfs.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"
#include "tests/engine/services/WriteProtect.h"

using engine::Log;
using engine::MemoryPreferences;
using Store = engine::SqlitePreferences;
using services_test::LogLinesWith;
using services_test::ReadBytes;
using services_test::TempDir;
using services_test::WriteBytes;
using services_test::WriteProtect;

namespace {

// A second, independent connection to the same file, as another process would have.
class Connection {
 public:
  explicit Connection(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK) << path; }
  ~Connection() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
    sqlite3_free(message);
  }
  std::optional<std::string> Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::optional<std::string> result;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

class SqlitePreferences : public services_test::QuietLog {
 protected:
  std::string PrefsPath() const { return dir.File(Store::kFileName); }

  // A store file holding the given value for "level", written by the store itself.
  void SaveLevel(int value) {
    Store prefs(PrefsPath());
    ASSERT_TRUE(prefs.Saved()) << prefs.Problem();
    prefs.SetInt("level", value);
    Log::ClearHistory();
  }

  // The store fell back to memory, said so in exactly one line naming the
  // file, and still reads back what is set during the run.
  static void ExpectMemoryFallback(Store& prefs, const std::string& path, const std::string& reason) {
    EXPECT_FALSE(prefs.Saved());
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_NE(Log::History()[0].find(path), std::string::npos) << Log::History()[0];
    EXPECT_NE(Log::History()[0].find(reason), std::string::npos) << Log::History()[0];
    EXPECT_EQ(Log::History()[0].find('\n'), std::string::npos) << Log::History()[0];
    prefs.SetInt("fallback", -12);
    prefs.SetInt("fallback", 13);
    EXPECT_EQ(prefs.GetInt("fallback"), 13);
    EXPECT_EQ(Log::History().size(), 1u);
  }

  TempDir dir;
};

// The behaviour every Preferences must share, run against both stores.
template <typename Impl>
class Preferences : public services_test::QuietLog {
 protected:
  std::unique_ptr<engine::Preferences> Make() {
    // The choice is made at compile time, so the path argument is not needed by a store that takes
    // none.
    if constexpr (std::is_same_v<Impl, Store>) {
      return std::make_unique<Store>(dir.File(Store::kFileName));
    } else {
      return std::make_unique<Impl>();
    }
  }
  TempDir dir;
};
using Stores = testing::Types<MemoryPreferences, Store>;
TYPED_TEST_SUITE(Preferences, Stores);

TYPED_TEST(Preferences, UnsetKeyReadsTheDefault) {
  auto prefs = this->Make();
  EXPECT_FALSE(prefs->HasKey("sound"));
  EXPECT_EQ(prefs->GetInt("sound"), 0);
  EXPECT_EQ(prefs->GetInt("sound", -7), -7);
  // A stored 0 must differ from an absent key: the read below gives 0, not its default of -7.
  prefs->SetInt("sound", 0);
  EXPECT_TRUE(prefs->HasKey("sound"));
  EXPECT_EQ(prefs->GetInt("sound", -7), 0);
  // A prefix of a stored key must not match it.
  EXPECT_FALSE(prefs->HasKey("soun"));
}

TYPED_TEST(Preferences, ValuesReadBackAndOverwrite) {
  auto prefs = this->Make();
  for (int value : {1, -1, INT_MIN, INT_MAX, 0, 42}) {
    prefs->SetInt("slot", value);
    // 99 is not among the values written, so a lost write would show up as the default.
    EXPECT_EQ(prefs->GetInt("slot", 99), value);
  }
  EXPECT_TRUE(Log::History().empty());
}

TEST(MemoryPreferences, RecordsEveryWriteInOrder) {
  MemoryPreferences prefs;
  prefs.SetInt("level", 2);
  prefs.SetInt("coins", -5);
  // Repeats the value already stored; the write must still be recorded.
  prefs.SetInt("level", 2);
  using Write = std::pair<std::string, int>;
  EXPECT_EQ(prefs.Writes(), (std::vector<Write>{{"level", 2}, {"coins", -5}, {"level", 2}}));
}

TEST_F(SqlitePreferences, ValuesPersistAcrossReopen) {
  // Keys that would break string-built SQL must round-trip as they are.
  const std::pair<std::string, int> entries[] = {
      {"level", 7}, {"coins", -250}, {"min", INT_MIN}, {"max", INT_MAX}, {"it's \"quoted\"; DROP TABLE prefs;--", 3},
      {"", 11},     {"ключ", -1}};
  {
    Store prefs(PrefsPath());
    ASSERT_TRUE(prefs.Saved()) << prefs.Problem();
    for (const auto& [key, value] : entries) prefs.SetInt(key, value ^ 1);  // then overwritten
    for (const auto& [key, value] : entries) prefs.SetInt(key, value);
  }
  Store reopened(PrefsPath());
  ASSERT_TRUE(reopened.Saved());
  for (const auto& [key, value] : entries) EXPECT_EQ(reopened.GetInt(key, 99), value) << key;
  EXPECT_FALSE(reopened.HasKey("absent"));
  EXPECT_TRUE(Log::History().empty());
}

TEST_F(SqlitePreferences, EachSetIsCommittedBeforeItReturns) {
  Store prefs(PrefsPath());
  Connection other(PrefsPath());
  for (int value : {1, -2, 3}) {
    prefs.SetInt("level", value);
    // The store is still open here, so another connection can see the value only if it was
    // committed at once rather than held back until the store closes.
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'level'"), std::to_string(value));
  }
  // A rollback journal: at rest the store is this one file.
  EXPECT_EQ(other.Text("PRAGMA journal_mode"), "delete");
  // Both connections are still open, so a write-ahead log or a leftover journal would appear in
  // this listing.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{Store::kFileName});
}

TEST_F(SqlitePreferences, CorruptFileIsLeftUntouchedAndStoreWorksInMemory) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& path);
  };
  const Case cases[] = {
      {"not a database", [](const std::string& path) { WriteBytes(path, std::string(2048, 'x') + "level=7\n"); }},
      {"malformed pages",
       [](const std::string& path) {
         {
           Connection c(path);
           c.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
           c.Exec("INSERT INTO prefs VALUES('level', 7)");
         }
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 8192u);
         for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = static_cast<char>(0xee);  // the table's page
         WriteBytes(path, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    std::string path = caseDir.File(Store::kFileName);
    c.damage(path);
    const std::string before = ReadBytes(path);
    Log::ClearHistory();
    {
      Store prefs(path);
      ExpectMemoryFallback(prefs, path, "corrupt");
      EXPECT_FALSE(prefs.HasKey("level"));
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(caseDir.Names(), std::vector<std::string>{Store::kFileName});
  }
}

TEST_F(SqlitePreferences, FileLockedByAnotherProcessFallsBackToMemory) {
  SaveLevel(4);
  Connection other(PrefsPath());
  // With a rollback journal an exclusive transaction shuts out readers too, so the store cannot
  // even load the saved 4.
  other.Exec("BEGIN EXCLUSIVE");
  {
    Store prefs(PrefsPath());
    ExpectMemoryFallback(prefs, PrefsPath(), "locked");
    prefs.SetInt("level", 5);
  }
  other.Exec("COMMIT");
  // The 5 was set after the fallback and must not reach the file, even though the lock is free
  // again.
  EXPECT_EQ(Store(PrefsPath()).GetInt("level"), 4);
}

TEST_F(SqlitePreferences, WriteFailureMidRunLogsOnceAndTheNextSaveCatchesUp) {
  SaveLevel(1);
  Store prefs(PrefsPath());
  ASSERT_TRUE(prefs.Saved());
  {
    Connection other(PrefsPath());
    other.Exec("BEGIN EXCLUSIVE");
    prefs.SetInt("level", 2);
    prefs.SetInt("coins", 3);
    EXPECT_FALSE(prefs.Saved());
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'level'"), "1") << "the file keeps its previous values";
    other.Exec("COMMIT");
  }
  ASSERT_EQ(LogLinesWith("error:").size(), 1u);
  EXPECT_NE(Log::History()[0].find("cannot save to " + PrefsPath()), std::string::npos) << Log::History()[0];
  EXPECT_NE(Log::History()[0].find("locked"), std::string::npos) << Log::History()[0];

  // The lock is gone: the next write carries the ones that failed with it.
  prefs.SetInt("stars", 4);
  EXPECT_TRUE(prefs.Saved());
  Store reopened(PrefsPath());
  EXPECT_EQ(reopened.GetInt("level"), 2);
  EXPECT_EQ(reopened.GetInt("coins"), 3);
  EXPECT_EQ(reopened.GetInt("stars"), 4);
  EXPECT_EQ(LogLinesWith("error:").size(), 1u);
}

TEST_F(SqlitePreferences, ReadOnlyFileLoadsSavedValuesAndKeepsChangesInMemory) {
  SaveLevel(5);
  WriteProtect protect(PrefsPath());
  if (!protect.Ok()) GTEST_SKIP() << "cannot write-protect a file here";
  {
    Store prefs(PrefsPath());
    EXPECT_EQ(prefs.GetInt("level"), 5);
    ExpectMemoryFallback(prefs, PrefsPath(), "read-only");
    prefs.SetInt("level", 6);
    EXPECT_EQ(prefs.GetInt("level"), 6);
  }
  // Lifted explicitly so that the reopen below sees an ordinary file; the guard's destructor then
  // finds nothing left to undo.
  protect.Undo();
  EXPECT_EQ(Store(PrefsPath()).GetInt("level"), 5);
}

TEST_F(SqlitePreferences, ReadOnlyFolderKeepsChangesInMemory) {
  SaveLevel(5);
  WriteProtect protect(dir.Path());
  if (!protect.Ok()) GTEST_SKIP() << "cannot write-protect a folder here";
  {
    // The journal cannot be created beside the file, so the first save fails.
    Store prefs(PrefsPath());
    EXPECT_EQ(prefs.GetInt("level"), 5);
    // The file itself is writable and loads without complaint, so the fallback check has to come
    // after this first write.
    prefs.SetInt("level", 6);
    ExpectMemoryFallback(prefs, PrefsPath(), "cannot save");
    EXPECT_EQ(prefs.GetInt("level"), 6);
  }
  protect.Undo();
  EXPECT_EQ(Store(PrefsPath()).GetInt("level"), 5);
}

TEST_F(SqlitePreferences, FileThatCannotBeCreatedFallsBackToMemory) {
  WriteBytes(dir.File("plain"), "a regular file");
  std::filesystem::create_directory(dir.File("folder"));
  const std::string paths[] = {
      dir.File("plain/prefs.sqlite"),    // data folder that cannot be created
      dir.File("missing/prefs.sqlite"),  // data folder that was never created
      dir.File("folder"),                // a folder where the file should be
      "/proc/cubeflood-prefs.sqlite",    // no one may create files here, root included
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Log::ClearHistory();
    Store prefs(path);
    ExpectMemoryFallback(prefs, path, "cannot open");
  }
  Log::ClearHistory();
  Store noFolder("");  // the caller that had no folder has said why
  EXPECT_FALSE(noFolder.Saved());
  noFolder.SetInt("level", 2);
  EXPECT_EQ(noFolder.GetInt("level"), 2);
  EXPECT_TRUE(Log::History().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST_F(SqlitePreferences, EntriesThatAreNotIntegersAreSkippedWithAWarning) {
  {
    Connection c(PrefsPath());
    c.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    c.Exec("INSERT INTO prefs VALUES('level', 3), ('name', 'abc'), ('huge', 4294967296), ('ratio', 0.5)");
  }
  Store prefs(PrefsPath());
  EXPECT_TRUE(prefs.Saved());
  EXPECT_EQ(prefs.GetInt("level"), 3);
  EXPECT_FALSE(prefs.HasKey("name"));
  EXPECT_FALSE(prefs.HasKey("huge"));
  EXPECT_FALSE(prefs.HasKey("ratio"));
  ASSERT_EQ(LogLinesWith(PrefsPath()).size(), 1u);
  EXPECT_NE(LogLinesWith(PrefsPath())[0].find("ignored 3 entries"), std::string::npos);
  prefs.SetInt("name", 8);  // a good value replaces the bad one
  EXPECT_EQ(Store(PrefsPath()).GetInt("name"), 8);
}

}  // namespace

TEST_F(SqlitePreferences, ValuesSetTogetherAreCommittedTogether) {
  SaveLevel(3);
  {
    // The file refuses the second row of the commit, as a crash between two
    // separate commits would have cut it.
    Connection c(PrefsPath());
    // The level row already exists, so saving it is an update and trips the trigger, while
    // totalCoin is a new row and passes. ABORT undoes just the failing statement, so the missing
    // totalCoin below shows that the whole group was rolled back.
    c.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON prefs WHEN new.key = 'level' BEGIN SELECT RAISE(ABORT, 'no'); END");
  }
  Store prefs(PrefsPath());
  prefs.SetInts({{"totalCoin", 245}, {"level", 4}, {"randomLevel", 0}});
  EXPECT_EQ(prefs.GetInt("totalCoin"), 245);  // the run goes on with them
  {
    Store reopened(PrefsPath());
    EXPECT_EQ(reopened.GetInt("level"), 3);
    EXPECT_FALSE(reopened.HasKey("totalCoin")) << "coins paid without the level they pay for";
    EXPECT_FALSE(reopened.HasKey("randomLevel"));
  }
  Connection(PrefsPath()).Exec("DROP TRIGGER refuse");
  prefs.SetInts({{"totalCoin", 245}, {"level", 4}, {"randomLevel", 0}});
  Store reopened(PrefsPath());
  EXPECT_EQ(reopened.GetInt("totalCoin"), 245);
  EXPECT_EQ(reopened.GetInt("level"), 4);
  EXPECT_EQ(reopened.GetInt("randomLevel"), 0);
}

TEST(MemoryPreferences, RecordsWhatWasCommittedTogether) {
  MemoryPreferences prefs;
  prefs.SetInt("level", 1);
  prefs.SetInts({{"totalCoin", 5}, {"level", 2}});
  ASSERT_EQ(prefs.Commits().size(), 2u);
  EXPECT_EQ(prefs.Commits()[1], (std::vector<std::pair<std::string, int>>{{"totalCoin", 5}, {"level", 2}}));
  // One single write plus a group of two makes three writes in two commits.
  EXPECT_EQ(prefs.Writes().size(), 3u);
  EXPECT_EQ(prefs.GetInt("level"), 2);
}

TEST_F(SqlitePreferences, TableWithoutItsPrimaryKeyIsLeftUntouchedWithAClearLine) {
  {
    Connection c(PrefsPath());
    // Without a key constraint the rows can be read, but an upsert on key has nothing to conflict
    // with.
    c.Exec("CREATE TABLE prefs(key TEXT, value INTEGER)");
    c.Exec("INSERT INTO prefs VALUES('level', 7)");
  }
  const std::string before = ReadBytes(PrefsPath());
  {
    Store prefs(PrefsPath());
    EXPECT_EQ(prefs.GetInt("level"), 7) << "what can be read is still the player's";
    ExpectMemoryFallback(prefs, PrefsPath(), "primary key");
    // The log should explain the problem in its own words instead of passing on SQLite's message
    // about the clause.
    EXPECT_EQ(Log::History()[0].find("ON CONFLICT"), std::string::npos) << Log::History()[0];
    prefs.SetInt("level", 8);
  }
  EXPECT_EQ(ReadBytes(PrefsPath()), before);
}

// A write that fails as a full disk, a failing fsync or a read-only folder
// would: the file keeps its old bytes, one line says why, and once the fault
// is gone the next write saves everything, the failed values included.
TEST_F(SqlitePreferences, InjectedWriteFaultsKeepTheOldFileAndCatchUpAfterwards) {
  using Fault = services_test::FaultyVfs::Fault;
  struct Case {
    Fault fault;
    const char* says;
  };
  for (const Case& c : {Case{Fault::FullDisk, "disk is full"}, Case{Fault::FailingSync, "input/output error"},
                        Case{Fault::ReadOnlyFolder, "journal file cannot be created"}}) {
    SCOPED_TRACE(c.says);
    std::filesystem::remove(PrefsPath());
    services_test::FaultyVfs vfs;
    SaveLevel(3);
    {
      Store prefs(PrefsPath());
      ASSERT_TRUE(prefs.Saved()) << prefs.Problem();
      const std::string before = ReadBytes(PrefsPath());
      vfs.Set(c.fault);
      prefs.SetInts({{"totalCoin", 245}, {"level", 4}, {"randomLevel", 0}});
      prefs.SetInt("colorIndex", 2);
      EXPECT_FALSE(prefs.Saved());
      EXPECT_EQ(ReadBytes(PrefsPath()), before) << "the old file, byte for byte";
      std::vector<std::string> lines = LogLinesWith("Preferences:");
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(PrefsPath()), std::string::npos) << lines[0];

      vfs.Set(Fault::None);
      prefs.SetInt("vibration", 0);
      EXPECT_TRUE(prefs.Saved());
    }
    Store reopened(PrefsPath());
    EXPECT_EQ(reopened.GetInt("totalCoin"), 245);
    EXPECT_EQ(reopened.GetInt("level"), 4);
    EXPECT_EQ(reopened.GetInt("randomLevel", -1), 0);
    EXPECT_EQ(reopened.GetInt("colorIndex"), 2);
    EXPECT_EQ(reopened.GetInt("vibration", -1), 0);
    Log::ClearHistory();
  }
}

TEST_F(SqlitePreferences, AFifoOrADeviceIsNamedForWhatItIs) {
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // The device is reached through a link, so the store has to judge the target's type while the
  // log names the path it was given.
  std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
  for (const std::string& path : {dir.File("fifo"), dir.File("zero")}) {  // "disk I/O error" before
    SCOPED_TRACE(path);
    Log::ClearHistory();
    Store prefs(path);
    ExpectMemoryFallback(prefs, path, "not a regular file");
  }
}

TEST_F(SqlitePreferences, ACommitThatFailsKeepsNothingAndAnEarlierUnsavedValueStillCatchesUp) {
  using Fault = services_test::FaultyVfs::Fault;
  for (Fault fault : {Fault::FullDisk, Fault::FailingSync, Fault::ReadOnlyFolder}) {
    std::filesystem::remove(PrefsPath());
    services_test::FaultyVfs vfs;
    SaveLevel(3);
    {
      Store prefs(PrefsPath());
      prefs.SetInt("totalCoin", 2500);
      std::string reason;
      prefs.OnSaveFailed([&reason](const std::string& why) { reason = why; });
      const std::string before = ReadBytes(PrefsPath());
      vfs.Set(fault);
      prefs.SetInt("colorIndex", 4);  // waits in memory
      EXPECT_FALSE(reason.empty()) << "the failure is told, not only logged";
      EXPECT_FALSE(prefs.Commit({{"totalCoin", 500}, {"pendingSkin", 6}, {"colorIndex", 5}}));
      EXPECT_EQ(prefs.GetInt("totalCoin"), 2500) << "a price that was not committed is not taken";
      EXPECT_FALSE(prefs.HasKey("pendingSkin"));
      EXPECT_EQ(prefs.GetInt("colorIndex"), 4) << "the older unsaved value is back";
      EXPECT_EQ(ReadBytes(PrefsPath()), before);

      vfs.Set(Fault::None);
      EXPECT_TRUE(prefs.Commit({{"totalCoin", 1000}, {"pendingSkin", 6}}));
      EXPECT_TRUE(prefs.Saved());
    }
    Store reopened(PrefsPath());
    EXPECT_EQ(reopened.GetInt("totalCoin"), 1000);
    EXPECT_EQ(reopened.GetInt("pendingSkin"), 6);
    EXPECT_EQ(reopened.GetInt("colorIndex"), 4);
    Log::ClearHistory();
  }
}

TEST_F(SqlitePreferences, ACommitWithoutAFileToSaveInFails) {
  std::filesystem::create_directory(PrefsPath());
  Store prefs(PrefsPath());
  EXPECT_FALSE(prefs.Commit({{"totalCoin", 5}}));
  EXPECT_FALSE(prefs.HasKey("totalCoin"));
}

// Defaults may stand in for the player's values only where there were none.
TEST_F(SqlitePreferences, OnlyAStoreThatIsNotThereAtAllCountsAsLoadedWhenItCannotBeRead) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> arrange;
    bool loaded;
  };
  const std::vector<Case> cases = {
      {"new file", [](const std::string&) {}, true},
      {"saved values", [](const std::string& path) { Store(path).SetInt("level", 9); }, true},
      {"missing folder", nullptr, true},
      {"random bytes", [](const std::string& path) { WriteBytes(path, std::string(4096, '\x5a')); }, false},
      {"truncated",
       [](const std::string& path) {
         Store(path).SetInt("level", 9);
         std::filesystem::resize_file(path, 100);
       },
       false},
      {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); }, false},
      {"a fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, false},
      {"a link to /dev/null", [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
       false},
      {"a link loop", [](const std::string& path) { std::filesystem::create_symlink(path, path); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir scratch;
    const std::string path =
        c.arrange ? scratch.File(Store::kFileName) : scratch.File("gone/" + std::string(Store::kFileName));
    if (c.arrange) c.arrange(path);
    Store prefs(path);
    EXPECT_EQ(prefs.Loaded(), c.loaded) << prefs.Problem();
    if (c.name == std::string("saved values")) {
      EXPECT_EQ(prefs.GetInt("level"), 9);
    }
    Log::ClearHistory();
  }
}

TEST_F(SqlitePreferences, AStoreLockedByAnotherProgramAtStartIsNotLoaded) {
  SaveLevel(4);
  Connection other(PrefsPath());
  other.Exec("BEGIN EXCLUSIVE");
  Store prefs(PrefsPath());
  EXPECT_FALSE(prefs.Loaded());
  other.Exec("COMMIT");
}
