// Crash-safety check of the game's saves: plays a real level headless with
// real persistence (cubeflood --headless --level F --place P --data-dir D,
// which claims the win through the victory screen) again and again, killing
// the game at random moments and, under strace, at the Nth fsync/fdatasync.
// After every run it checks that the preferences pass PRAGMA integrity_check,
// that the inventories parse, and that level and coins are the state before
// the run or the one a claim gives (both moved together, never one alone),
// and the acknowledged state when the game said it had claimed.
//   crash_safety --game BIN --level F --place P [--cycles N] [--seed S] --data-dir D
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstStartSyncs = 24;  // a first start syncs about 20 times (seeding, inventories, claim)
constexpr int kLaterRunSyncs = 6;     // a later run only claims: about 4
constexpr int kRandomKillMaxMs = 150;  // a run takes about 100 ms (debug build)
constexpr int kHangSeconds = 60;
constexpr int kFreshFolderEvery = 25;      // cycles; a fresh folder also tests the first start's saves

struct Progress {
  int level = 1;  // the game's defaults for a missing key
  int coins = 0;
  bool operator==(const Progress&) const = default;
};

struct Options {
  std::string game, level, place, dataDir;
  int cycles = 100;
  unsigned seed = 1;
};

struct Figures {
  int runs = 0, syncKills = 0, randomKills = 0, completed = 0, acknowledged = 0, hangs = 0;
  int integrityFailures = 0, tornInventories = 0, paidTwice = 0, lost = 0, ackMissing = 0, otherExits = 0;
};

// The stored progress, or nullopt (with why) when the file fails its check.
std::optional<Progress> ReadProgress(const std::string& path, std::string& why) {
  Progress p;
  if (!fs::exists(path)) return p;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {  // rolls back a hot journal
    why = "cannot open";
    sqlite3_close(db);
    return std::nullopt;
  }
  std::optional<Progress> result = p;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW ||
      std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) != "ok") {
    why = "integrity_check failed";
    result.reset();
  }
  sqlite3_finalize(s);
  if (result && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('level', 'totalCoin')", -1, &s,
                                   nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      (key == "level" ? result->level : result->coins) = sqlite3_column_int(s, 1);
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return result;
}

// Every inventory file present is one JSON object with an "Items" array.
bool InventoriesParse(const std::string& dir) {
  for (const char* name : {"inventory4.json", "inventorySkin4.json"}) {
    const fs::path path = fs::path(dir) / name;
    if (!fs::exists(path)) continue;
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json j = engine::JsonText::Parse(text);
    if (j.is_discarded() || !j.is_object() || !j.contains("Items") || !j["Items"].is_array()) return false;
  }
  return true;
}

struct Run {
  bool killed = false, hung = false;
  int exitCode = -1;
  std::optional<Progress> claimed;  // what the game acknowledged
};

// Runs the game (under strace, killed at the Nth sync, when killAtSync > 0;
// killed after killAfterMs when that is >= 0) and reads its claim line.
Run Play(const Options& o, int killAtSync, int killAfterMs) {
  std::vector<std::string> args;
  if (killAtSync > 0) {
    args = {"strace", "-f", "-o", "/dev/null", "-e", "trace=fsync,fdatasync",
            "-e", "inject=fsync,fdatasync:signal=KILL:when=" + std::to_string(killAtSync)};
  }
  for (const std::string& a : {o.game, std::string("--headless"), std::string("--level"), o.level, std::string("--place"),
                               o.place, std::string("--data-dir"), o.dataDir})
    args.push_back(a);
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  Run run;
  std::string text;
  const auto start = std::chrono::steady_clock::now();
  bool sentKill = false;
  int status = 0;
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  for (;;) {
    char buf[4096];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n > 0) text.append(buf, static_cast<size_t>(n));
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (!sentKill && killAfterMs >= 0 && ms >= killAfterMs) {
      kill(pid, SIGKILL);
      sentKill = true;
    }
    if (!sentKill && ms > kHangSeconds * 1000) {
      kill(pid, SIGKILL);
      sentKill = run.hung = true;
    }
    usleep(500);
  }
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  run.killed = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  Progress p;
  if (std::sscanf(text.c_str(), "claimed: level %d, %d coins", &p.level, &p.coins) == 2) run.claimed = p;
  else if (size_t at = text.find("claimed: level "); at != std::string::npos &&
           std::sscanf(text.c_str() + at, "claimed: level %d, %d coins", &p.level, &p.coins) == 2)
    run.claimed = p;
  return run;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--game") o.game = v;
    else if (a == "--level") o.level = v;
    else if (a == "--place") o.place = v;
    else if (a == "--data-dir") o.dataDir = v;
    else if (a == "--cycles") o.cycles = std::atoi(v.c_str());
    else if (a == "--seed") o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
    else return false;
  }
  return !o.game.empty() && !o.level.empty() && !o.place.empty() && !o.dataDir.empty() && o.cycles > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o) || argc % 2 == 0) {
    std::fprintf(stderr, "usage: crash_safety --game BIN --level F --place P --data-dir D [--cycles N] [--seed S]\n");
    return 1;
  }
  const std::string prefs = o.dataDir + "/prefs.sqlite";
  std::mt19937 random(o.seed);
  Figures f;

  // One clean run on a fresh folder: what a claim pays.
  fs::remove_all(o.dataDir);
  const Run first = Play(o, 0, -1);
  if (!first.claimed) {
    std::fprintf(stderr, "crash_safety: the level did not end in a claimed win (exit %d)\n", first.exitCode);
    return 1;
  }
  const int pay = first.claimed->coins;

  int nextSync = 1;
  for (int cycle = 0; cycle < o.cycles; ++cycle) {
    if (cycle % kFreshFolderEvery == 0) {
      fs::remove_all(o.dataDir);
      nextSync = 1;
    }
    std::string why;
    const std::optional<Progress> before = ReadProgress(prefs, why);
    if (!before) {
      ++f.integrityFailures;
      std::printf("cycle %d: before the run: %s\n", cycle, why.c_str());
      fs::remove_all(o.dataDir);
      continue;
    }
    const bool atSync = cycle % 2 == 0;
    // Every sync position in turn: all of a first start's, then all of a claim's.
    const int syncs = fs::exists(prefs) ? kLaterRunSyncs : kFirstStartSyncs;
    if (nextSync > syncs) nextSync = 1;
    const Run run = atSync ? Play(o, nextSync++, -1)
                           : Play(o, 0, std::uniform_int_distribution<int>(0, kRandomKillMaxMs)(random));
    ++f.runs;
    if (run.hung) ++f.hangs;
    if (run.killed) ++(atSync ? f.syncKills : f.randomKills);
    else if (run.exitCode == 0) ++f.completed;
    else ++f.otherExits;
    if (run.claimed) ++f.acknowledged;

    const std::optional<Progress> after = ReadProgress(prefs, why);
    if (!after) {
      ++f.integrityFailures;
      std::printf("cycle %d: %s\n", cycle, why.c_str());
      fs::remove_all(o.dataDir);
      continue;
    }
    if (!InventoriesParse(o.dataDir)) {
      ++f.tornInventories;
      std::printf("cycle %d: an inventory does not parse\n", cycle);
    }
    const Progress next{before->level + 1, before->coins + pay};
    if (*after != *before && *after != next) {
      const bool coinsMoved = after->coins != before->coins, levelMoved = after->level != before->level;
      ++(coinsMoved && !levelMoved ? f.paidTwice : f.lost);
      std::printf("cycle %d: level %d, %d coins -> level %d, %d coins\n", cycle, before->level, before->coins,
                  after->level, after->coins);
    } else if (run.claimed && (*run.claimed != next || *after != next)) {
      ++f.ackMissing;
      std::printf("cycle %d: acknowledged level %d, %d coins but found level %d, %d coins\n", cycle, run.claimed->level,
                  run.claimed->coins, after->level, after->coins);
    }
  }
  std::printf("crash_safety: %d runs: %d killed at a sync, %d killed at random, %d completed, %d other exits, %d hangs\n",
              f.runs, f.syncKills, f.randomKills, f.completed, f.otherExits, f.hangs);
  std::printf("crash_safety: %d claims acknowledged; %d failed integrity checks, %d torn inventories, %d paid twice, "
              "%d lost, %d acknowledged but missing\n",
              f.acknowledged, f.integrityFailures, f.tornInventories, f.paidTwice, f.lost, f.ackMissing);
  const bool sound = f.hangs + f.integrityFailures + f.tornInventories + f.paidTwice + f.lost + f.ackMissing == 0;
  return sound ? 0 : 2;
}
