#include "engine/services/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
  // The explicit length keeps the zero byte; without it the string would end after "a".
  const std::string binary("a\0b\nc\r\n\xff", 8);
  WriteBytes(dir.File("data"), binary);
  WriteBytes(dir.File("empty"), "");
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("data")), binary);
  // An empty file gives an empty string, while a missing file or a folder gives no value, so
  // callers can tell them apart.
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("empty")), std::string());
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("missing")), std::nullopt);
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.Path()), std::nullopt);

  EXPECT_TRUE(FileSystem::FileExists(dir.File("empty")));
  EXPECT_FALSE(FileSystem::FileExists(dir.File("missing")));
  EXPECT_FALSE(FileSystem::FileExists(dir.Path()));
}

TEST(FileSystem, ReadWholeFileHandlesFilesLargerThanOneChunk) {
  TempDir dir;
  // 307207 bytes: the odd 7 leave a partial last chunk for any even chunk size.
  std::string big(300 * 1024 + 7, '\0');
  // The pattern repeats every 251 bytes, which does not divide a power-of-two chunk, so a dropped
  // or swapped chunk changes the result. For example, index 9 gives 279 % 251 = 28.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
  WriteBytes(dir.File("big"), big);
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("big")), big);
}

TEST(FileSystem, ReadWholeFileRefusesWhatIsNotARegularFileOfBoundedSize) {
  TempDir dir;
  WriteBytes(dir.File("big"), std::string(2048, 'x'));
  std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // Each case names a path, the size limit and a piece of text that the reported reason must
  // contain.
  struct Case {
    std::string path;
    std::size_t maxBytes;
    const char* why;
  };
  const Case cases[] = {
      {dir.File("zero"), 1 << 20, "not a regular file"},  // read for ever before
      {dir.File("fifo"), 1 << 20, "not a regular file"},  // blocked for ever before
      {dir.Path(), 1 << 20, "folder"},
      {dir.File("big"), 1024, "larger than 1024 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    EXPECT_EQ(FileSystem::ReadWholeFile(c.path, c.maxBytes, &why), std::nullopt);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  // Starts with text so that the check below proves the call empties it, rather than merely
  // leaving it alone.
  std::string why = "stale";
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("missing"), 1024, &why), std::nullopt);
  EXPECT_EQ(why, "") << "a missing file is not an error";
  // The limit is inclusive: 2048 bytes pass a limit of 2048, though the same file was refused at
  // 1024.
  EXPECT_EQ(FileSystem::ReadWholeFile(dir.File("big"), 2048)->size(), 2048u);
}

TEST(FileSystem, StaleTemporariesOfDeadProcessesAreRemoved) {
  TempDir dir;
  // A PID above the kernel's limit names no process.
  const std::string dead = "inventorySkin4.json.tmp.99999999.3";
  // This process is alive, so its own temporary may belong to a save in progress and must stay.
  const std::string mine = "inventory4.json.tmp." + std::to_string(::getpid()) + ".0";
  // Apart from the first, these do not end in .tmp, a number, a dot and a number: "12x" is no
  // number, and ".bak" follows the digits.
  const std::vector<std::string> kept = {mine, "inventory4.json", "notes.tmp.txt", "level.tmp.12x.1", "a.tmp.1.2.bak"};
  WriteBytes(dir.File(dead), "{\"Items\":[");
  for (const std::string& name : kept) WriteBytes(dir.File(name), "keep");
  EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dir.Path()), 1);
  std::vector<std::string> expected = kept;
  // Sorted because the comparison with the folder's names depends on order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Names(), expected);
}

TEST(FileSystem, WriteWholeFileReportsAFullDevice) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::string error;
  // Opening /dev/full works and writing to it fails, so success must depend on the data getting
  // through.
  EXPECT_FALSE(FileSystem::WriteWholeFile("/dev/full", "report", &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  EXPECT_FALSE(FileSystem::WriteWholeFile("", "report", &error));
  TempDir dir;
  EXPECT_TRUE(FileSystem::WriteWholeFile(dir.File("out"), "report"));
  EXPECT_EQ(ReadBytes(dir.File("out")), "report");
}

TEST(FileSystem, AtomicReplaceCreatesAndReplacesLeavingNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.File("save.json");
  // Successful replacements must not write to the error, which is checked after all three.
  std::string error = "untouched";
  ASSERT_TRUE(FileSystem::AtomicReplace(path, "{\"v\":1}", &error)) << error;
  EXPECT_EQ(ReadBytes(path), "{\"v\":1}");
  // Three bytes, including the zero, replace seven, so a leftover tail of the old content or a cut
  // at the zero byte would show.
  const std::string shorter("{}\0", 3);
  ASSERT_TRUE(FileSystem::AtomicReplace(path, shorter, &error)) << error;
  EXPECT_EQ(ReadBytes(path), shorter);
  // Empty content must leave an empty file, neither keeping the old one nor removing it.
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
  // The lambdas capture nothing, so they convert to the plain function pointer; each one sets up
  // its obstacle in the folder it is given.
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
    // Taken after the preparation, so any difference later comes from the failed replace.
    const std::vector<std::string> before = dir.Names();
    std::string error;
    EXPECT_FALSE(FileSystem::AtomicReplace(path, "new", &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(dir.Names(), before);
    // This check and the next apply only to the cases that created these names; the missing-folder
    // case has no old content to compare.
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
  // Applied only after the old file exists, because the first replace must itself create files in
  // this folder.
  WriteProtect protect(dir.Path());
  // Permission bits do not stop root, for example, and then there would be no failure to test.
  if (!protect.Ok()) GTEST_SKIP() << "cannot write-protect a folder here";
  std::string error;
  EXPECT_FALSE(FileSystem::AtomicReplace(path, "new", &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  protect.Undo();
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.json"});
}

TEST(FileSystem, ParentDirectoryOfPlainAndRootedNames) {
  // A bare name gives "." and a file at the root gives "/", never an empty string, so the result
  // can be used as a folder path.
  EXPECT_EQ(FileSystem::ParentDirectory("save.json"), ".");
  EXPECT_EQ(FileSystem::ParentDirectory("/save.json"), "/");
  EXPECT_EQ(FileSystem::ParentDirectory("/data/cube/save.json"), "/data/cube");
}

// Each step of the replace failing as a full disk, a read-only folder or a
// failing disk would make it fail: the old file is untouched, the error names
// the file and the step, and once the fault is gone the next replace works.
TEST(FileSystem, InjectedWriteFaultsKeepTheOldFileAndPassWithTheFault) {
  using Step = FileSystem::Step;
  struct Case {
    const char* name;
    Step step;
    int err;
    const char* says;
  };
  const Case cases[] = {
      {"read-only folder", Step::Create, EROFS, "temporary file"}, {"full disk", Step::Write, ENOSPC, "write failed"},
      {"failing fsync", Step::Sync, EIO, "fsync failed"},          {"failing close", Step::Close, EIO, "close failed"},
      {"failing rename", Step::Rename, EACCES, "rename failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("inventory4.json");
    const std::string old = "{\"Items\":[{\"index\":0}]}";
    WriteBytes(path, old);
    int calls = 0;
    FileSystem::SetFaultHook([&](Step step, const std::string&) { return step == c.step && ++calls ? c.err : 0; });
    std::string error;
    EXPECT_FALSE(FileSystem::AtomicReplace(path, "new content", &error));
    FileSystem::SetFaultHook({});
    EXPECT_GE(calls, 1);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(c.err)), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"inventory4.json"});
    EXPECT_TRUE(FileSystem::AtomicReplace(path, "new content"));
    EXPECT_EQ(ReadBytes(path), "new content");
  }
}
