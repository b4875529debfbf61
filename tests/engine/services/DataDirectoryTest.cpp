#include "engine/services/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/services/FileAnalytics.h"
#include "engine/services/SqlitePreferences.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

using engine::DataDirectory;
using services_test::TempDir;
using services_test::WriteBytes;

constexpr const char* kAppName = "EngineTestApp";

TEST(DataDirectory, OverrideIsCreatedWithItsParents) {
  TempDir dir;
  const std::string wanted = dir.File("a/b/c");
  {
    DataDirectory data = DataDirectory::Resolve(wanted + "//", kAppName);
    ASSERT_TRUE(data.Ok()) << data.Error();
    EXPECT_EQ(data.Path(), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    EXPECT_EQ(data.File("prefs.sqlite"), wanted + "/prefs.sqlite");
  }
  // Resolving an existing folder again is fine once nobody holds it.
  EXPECT_TRUE(DataDirectory::Resolve(wanted, kAppName).Ok());
}

TEST(DataDirectory, AFolderHeldByAnotherGameIsLeftAsItIs) {
  TempDir dir;
  std::optional<DataDirectory> first = DataDirectory::Resolve(dir.Path(), kAppName);
  ASSERT_TRUE(first->Ok()) << first->Error();
  // The first game's save in progress: its temporary must survive the second's start.
  const std::string temporary = "inventorySkin4.json.tmp.99999999.0";
  WriteBytes(dir.File(temporary), "{\"Items\":[");
  DataDirectory second = DataDirectory::Resolve(dir.Path(), kAppName);
  EXPECT_TRUE(second.Busy());
  EXPECT_FALSE(second.Ok());
  EXPECT_EQ(second.File("prefs.sqlite"), "") << "no store may open a file in it";
  EXPECT_NE(second.Error().find(dir.Path()), std::string::npos) << second.Error();
  EXPECT_NE(second.Error().find("in use by another running game"), std::string::npos) << second.Error();
  EXPECT_EQ(dir.Names(), std::vector<std::string>{temporary});

  DataDirectory copy = *first;  // a copy holds the lock as well
  first.reset();
  EXPECT_TRUE(DataDirectory::Resolve(dir.Path(), kAppName).Busy());
  copy = DataDirectory();
  DataDirectory third = DataDirectory::Resolve(dir.Path(), kAppName);
  EXPECT_TRUE(third.Ok()) << third.Error();
  EXPECT_FALSE(third.Busy());
}

TEST(DataDirectory, DefaultIsSdlsPerUserFolder) {
  TempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  DataDirectory data = DataDirectory::Resolve({}, kAppName);
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(data.Ok()) << data.Error();
  EXPECT_EQ(data.Path(), dir.File(std::string(kAppName) + "/" + kAppName));
  EXPECT_TRUE(std::filesystem::is_directory(data.Path()));
}

TEST(DataDirectory, FolderThatCannotBeCreatedReportsPathAndReason) {
  TempDir dir;
  WriteBytes(dir.File("plain"), "a regular file");
  // The first path is itself a regular file, the second has one as a parent, and the third lies in
  // /proc, where even root cannot create folders.
  for (const std::string& path : {dir.File("plain"), dir.File("plain/sub/deeper"), std::string("/proc/cubeflood")}) {
    SCOPED_TRACE(path);
    DataDirectory data = DataDirectory::Resolve(path, kAppName);
    EXPECT_FALSE(data.Ok());
    EXPECT_NE(data.Error().find(path), std::string::npos) << data.Error();
  }
}

TEST(DataDirectory, StoresInAnUncreatableFolderKeepWorkingInMemory) {
  engine::Log::SetQuiet(true);
  engine::Log::ClearHistory();
  TempDir dir;
  WriteBytes(dir.File("plain"), "a regular file");
  DataDirectory data = DataDirectory::Resolve(dir.File("plain/data"), kAppName);
  ASSERT_FALSE(data.Ok());

  // File is still called on the failed folder, and the stores must cope with whatever it returns.
  engine::SqlitePreferences prefs(data.File(engine::SqlitePreferences::kFileName));
  engine::FileAnalytics analytics(data.File(engine::FileAnalytics::kFileName));
  prefs.SetInt("level", 3);
  analytics.Record({"started", {{"level", 3}}});
  EXPECT_EQ(prefs.GetInt("level"), 3);
  EXPECT_EQ(analytics.Events().size(), 1u);
  // The folder's error is the one line for this cause; the stores add none.
  EXPECT_TRUE(engine::Log::History().empty()) << engine::Log::History().front();
  EXPECT_NE(data.Error().find("kept in memory"), std::string::npos) << data.Error();
}

TEST(DataDirectory, ResolvingRemovesTheTemporariesOfAKilledSave) {
  TempDir dir;
  // A save killed between writing and renaming its temporary file (PID above the kernel's limit).
  WriteBytes(dir.File("inventorySkin4.json.tmp.99999999.0"), "{\"Items\":[{\"ind");
  // The finished save sits beside the broken temporary, to show that cleaning removes only the
  // latter.
  WriteBytes(dir.File("inventorySkin4.json"), "{}");
  DataDirectory data = DataDirectory::Resolve(dir.Path(), kAppName);
  ASSERT_TRUE(data.Ok()) << data.Error();
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"inventorySkin4.json"});
}
