// Two games on one data folder, as real processes: the second says so in one
// line and stops before it reads or writes anything there, so it cannot write
// back its own stale copy of what the first one saved.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/engine/services/TempDir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kGame = fs::path(CUBEFLOOD_BINARY_DIR) / "bin" / "cubeflood";

// Every entry of the folder with its size and time, to see that nothing moved.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const std::string& dir) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> entries;
  for (const auto& e : fs::directory_iterator(dir))
    entries[e.path().filename().string()] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
  return entries;
}

struct Exit {
  int code = -1;
  std::string stderrText;
};

// Runs the game to its end with stderr captured.
Exit RunGame(const std::string& dataDir, const std::string& script) {
  const std::string command =
      "'" + kGame.string() + "' --headless --data-dir '" + dataDir + "' --script '" + script + "' 2>&1 >/dev/null";
  Exit out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[1024];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.stderrText.append(buf, n);
  const int status = ::pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(OneGamePerFolder, ASecondGameOnTheFolderStopsBeforeTouchingIt) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built at " << kGame;
  services_test::TempDir dir;
  const std::string data = dir.File("data");
  const std::string longWait = dir.File("long.txt"), shopping = dir.File("shop.txt");
  {
    std::ofstream wait(longWait);
    for (int i = 0; i < 20; ++i) wait << "wait 3600\n";  // far longer than the test
  }
  std::ofstream(shopping) << "press shopButton\npress skinUpperButton\npress SkinSlotPiece0\n";

  const pid_t first = ::fork();
  if (first == 0) {
    ::execl(kGame.c_str(), "cubeflood", "--headless", "--data-dir", data.c_str(), "--script", longWait.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The first game is up once its scene has written the first start's files.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(data + "/inventorySkin4.json") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(data + "/inventorySkin4.json")) << "the first game never started";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto before = Snapshot(data);

  const Exit second = RunGame(data, shopping);
  EXPECT_EQ(second.code, 3);
  EXPECT_NE(second.stderrText.find("the data folder " + data + " is in use by another running game"), std::string::npos)
      << second.stderrText;
  EXPECT_EQ(std::count(second.stderrText.begin(), second.stderrText.end(), '\n'), 1) << second.stderrText;
  EXPECT_EQ(Snapshot(data), before) << "the second game wrote nothing";

  ::kill(first, SIGKILL);
  int status = 0;
  ::waitpid(first, &status, 0);
  // Its lock died with it.
  EXPECT_EQ(RunGame(data, shopping).code, 0);
}

}  // namespace
