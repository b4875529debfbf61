#include "engine/services/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/services/TempDir.h"
#include "tests/engine/services/WriteProtect.h"

using engine::FileSystem;
using services_test::ReadBytes;
using services_test::TempDir;
using services_test::WriteBytes;
using services_test::WriteProtect;

TEST(FileSystem, ReadWholeFileReturnsExactBytesOrNothing) {
  TempDir dir;
  const std::string binary("a\0b\nc\r\n\xff", 8);
  WriteBytes(dir.File("data"), binary);
  WriteBytes(dir.File("empty"), "");
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("data")), binary);
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("empty")), std::string());
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("missing")), std::nullopt);
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.Path()), std::nullopt);

  EXPECT_TRUE(FileSystem::FileExists(dir.File("empty")));
  EXPECT_FALSE(FileSystem::FileExists(dir.File("missing")));
  EXPECT_FALSE(FileSystem::FileExists(dir.Path()));
}

TEST(FileSystem, ReadWholeFileHandlesFilesLargerThanOneChunk) {
  TempDir dir;
  std::string big(300 * 1024 + 7, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
  WriteBytes(dir.File("big"), big);
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("big")), big);
}

TEST(FileSystem, AtomicReplaceCreatesAndReplacesLeavingNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.File("save.json");
  std::string error = "untouched";
  ASSERT_TRUE(FileSystem::AtomicReplace(path, "{\"v\":1}", &error)) << error;
  EXPECT_EQ(ReadBytes(path), "{\"v\":1}");
  const std::string shorter("{}\0", 3);
  ASSERT_TRUE(FileSystem::AtomicReplace(path, shorter, &error)) << error;
  EXPECT_EQ(ReadBytes(path), shorter);
  ASSERT_TRUE(FileSystem::AtomicReplace(path, "", &error)) << error;
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.json"});
}

TEST(FileSystem, AtomicReplaceFailureKeepsThePreviousFileAndReportsWhy) {
  struct Case {
    const char* name;
    // Returns the target path; may leave a previous file to protect.
    std::string (*prepare)(const TempDir& dir);
  };
  const Case cases[] = {
      {"missing folder", [](const TempDir& dir) { return dir.File("missing/save.json"); }},
      {"folder is a regular file",
       [](const TempDir& dir) {
         WriteBytes(dir.File("plain"), "old");
         return dir.File("plain/save.json");
       }},
      {"target is a folder",  // fails late, at the rename, after the data is written
       [](const TempDir& dir) {
         std::filesystem::create_directory(dir.File("save.json"));
         WriteBytes(dir.File("save.json/inside"), "old");
         return dir.File("save.json");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = c.prepare(dir);
    const std::vector<std::string> before = dir.Names();
    std::string error;
    EXPECT_FALSE(FileSystem::AtomicReplace(path, "new", &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(dir.Names(), before);
    if (FileSystem::FileExists(dir.File("plain"))) {
      EXPECT_EQ(ReadBytes(dir.File("plain")), "old");
    }
    if (std::filesystem::is_directory(dir.File("save.json"))) {
      EXPECT_EQ(ReadBytes(dir.File("save.json/inside")), "old");
    }
    EXPECT_FALSE(FileSystem::AtomicReplace(path, "new"));  // no error out-parameter needed
  }
}

TEST(FileSystem, AtomicReplaceIntoReadOnlyFolderKeepsThePreviousFile) {
  TempDir dir;
  const std::string path = dir.File("save.json");
  ASSERT_TRUE(FileSystem::AtomicReplace(path, "old"));
  WriteProtect protect(dir.Path());
  if (!protect.Ok()) GTEST_SKIP() << "cannot write-protect a folder here";
  std::string error;
  EXPECT_FALSE(FileSystem::AtomicReplace(path, "new", &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  protect.Undo();
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.json"});
}

TEST(FileSystem, ParentDirectoryOfPlainAndRootedNames) {
  EXPECT_EQ(FileSystem::ParentDirectory("save.json"), ".");
  EXPECT_EQ(FileSystem::ParentDirectory("/save.json"), "/");
  EXPECT_EQ(FileSystem::ParentDirectory("/data/cube/save.json"), "/data/cube");
}
