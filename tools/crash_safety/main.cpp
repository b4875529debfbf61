// Crash-safety check of the game's saves: plays a real level headless with
// real persistence (cubeflood --headless --level F --place P --data-dir D,
// which claims the win through the victory screen) again and again, killing
// the game at random moments and, under strace, at the Nth fsync/fdatasync.
// After every run it checks that the preferences pass PRAGMA integrity_check,
// that the inventories parse, and that level and coins are the state before
// the run or the one a claim gives (both moved together, never one alone),
// and the acknowledged state when the game said it had claimed.
// With --shop 1 it buys skins and unlocks themes through the shop's buttons
// (a script), killed at the Nth sync, rename, link or unlink, at random, or
// with the disk full or syncs failing from the Nth call on; after every run
// the coins plus the price of every item owned (or owed) must still be what
// the folder started with: no item without its coins, no coins without it.
//   crash_safety --game BIN --level F --place P [--cycles N] [--seed S] --data-dir D
//   crash_safety --game BIN --shop 1 [--cycles N] [--seed S] --data-dir D
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstStartSyncs = 24;   // a first start syncs about 20 times (seeding, inventories, claim)
constexpr int kLaterRunSyncs = 6;      // a later run only claims: about 4
constexpr int kRandomKillMaxMs = 150;  // a run takes about 100 ms (debug build)
constexpr int kHangSeconds = 60;
constexpr int kFreshFolderEvery = 25;  // cycles; a fresh folder also tests the first start's saves

struct Progress {
  int level = 1;  // the game's defaults for a missing key
  int coins = 0;
  bool operator==(const Progress&) const = default;
};

struct Options {
  std::string game, level, place, dataDir;
  bool shop = false;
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

// An inventory file's "Items" array, or nullopt when the file is not one
// JSON object holding such an array.
std::optional<nlohmann::json> ItemsOf(const fs::path& path) {
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json j = engine::JsonText::Parse(text);
  if (j.is_discarded() || !j.is_object() || !j.contains("Items") || !j["Items"].is_array()) return std::nullopt;
  return j["Items"];
}

// Every inventory file present is one JSON object with an "Items" array.
bool InventoriesParse(const std::string& dir) {
  for (const char* name : {"inventory4.json", "inventorySkin4.json"}) {
    const fs::path path = fs::path(dir) / name;
    if (fs::exists(path) && !ItemsOf(path)) return false;
  }
  return true;
}

struct Run {
  bool killed = false, hung = false;
  int exitCode = -1;
  std::optional<Progress> claimed;  // what the game acknowledged
};

// strace arguments that kill the game at its Nth sync.
std::vector<std::string> KillAtSync(int n) {
  return {"strace", "-f",
          "-o",     "/dev/null",
          "-e",     "trace=fsync,fdatasync",
          "-e",     "inject=fsync,fdatasync:signal=KILL:when=" + std::to_string(n)};
}

// Runs the game with gameArgs (under `strace` when given; killed after
// killAfterMs when that is >= 0) and reads its claim line.
Run Play(std::vector<std::string> args, const std::vector<std::string>& gameArgs, int killAfterMs) {
  args.insert(args.end(), gameArgs.begin(), gameArgs.end());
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
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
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
  if (std::sscanf(text.c_str(), "claimed: level %d, %d coins", &p.level, &p.coins) == 2)
    run.claimed = p;
  else if (size_t at = text.find("claimed: level ");
           at != std::string::npos &&
           std::sscanf(text.c_str() + at, "claimed: level %d, %d coins", &p.level, &p.coins) == 2)
    run.claimed = p;
  return run;
}

std::vector<std::string> ClaimArgs(const Options& o) {
  return {o.game, "--headless", "--level", o.level, "--place", o.place, "--data-dir", o.dataDir};
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--game")
      o.game = v;
    else if (a == "--level")
      o.level = v;
    else if (a == "--place")
      o.place = v;
    else if (a == "--data-dir")
      o.dataDir = v;
    else if (a == "--cycles")
      o.cycles = std::atoi(v.c_str());
    else if (a == "--seed")
      o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
    else if (a == "--shop")
      o.shop = v == "1";
    else
      return false;
  }
  if (argc % 2 == 0) return false;
  return !o.game.empty() && (o.shop || (!o.level.empty() && !o.place.empty())) && !o.dataDir.empty() && o.cycles > 0;
}

// Wins claimed under kills: level and coins move together, once.
int ClaimCycles(const Options& o) {
  const std::string prefs = o.dataDir + "/prefs.sqlite";
  std::mt19937 random(o.seed);
  Figures f;

  // One clean run on a fresh folder: what a claim pays.
  fs::remove_all(o.dataDir);
  const Run first = Play({}, ClaimArgs(o), -1);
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
    const Run run = atSync ? Play(KillAtSync(nextSync++), ClaimArgs(o), -1)
                           : Play({}, ClaimArgs(o), std::uniform_int_distribution<int>(0, kRandomKillMaxMs)(random));
    ++f.runs;
    if (run.hung) ++f.hangs;
    if (run.killed)
      ++(atSync ? f.syncKills : f.randomKills);
    else if (run.exitCode == 0)
      ++f.completed;
    else
      ++f.otherExits;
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
  std::printf(
      "crash_safety: %d runs: %d killed at a sync, %d killed at random, %d completed, %d other exits, %d hangs\n",
      f.runs, f.syncKills, f.randomKills, f.completed, f.otherExits, f.hangs);
  std::printf(
      "crash_safety: %d claims acknowledged; %d failed integrity checks, %d torn inventories, %d paid twice, "
      "%d lost, %d acknowledged but missing\n",
      f.acknowledged, f.integrityFailures, f.tornInventories, f.paidTwice, f.lost, f.ackMissing);
  const bool sound = f.hangs + f.integrityFailures + f.tornInventories + f.paidTwice + f.lost + f.ackMissing == 0;
  return sound ? 0 : 2;
}

// ---- Purchases: every coin is in the balance or in an item, never both, never neither.

constexpr int kShopWealth = 40000;  // coins at a fresh folder; enough for every item
constexpr int kSkinCosts[] = {1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500};
constexpr int kThemeCost = 1000;
constexpr int kThemes = 9;
constexpr int kShopSyscalls = 40;  // a run with a first start makes about 30 of the calls below

struct Shop {
  int coins = 0;
  std::set<int> skins{0}, themes{0};  // owned, the first of each free; items owed count as owned
  int Wealth() const {
    int w = coins;
    for (int s : skins) w += s == 0 ? 0 : kSkinCosts[s];
    return w + kThemeCost * static_cast<int>(themes.size() - 1);
  }
};

// The owned slots of an inventory file; an absent file owns the free slot
// only (a first start killed before writing it). Nullopt when it does not parse.
std::optional<std::set<int>> OwnedIn(const fs::path& path) {
  if (!fs::exists(path)) return std::set<int>{0};
  const std::optional<nlohmann::json> items = ItemsOf(path);
  if (!items) return std::nullopt;
  std::set<int> owned{0};
  for (const auto& item : *items)
    if (item.is_object() && item.value("isOpened", false) && item.value("index", -1) >= 0)
      owned.insert(item["index"].get<int>());
  return owned;
}

std::optional<Shop> ReadShop(const std::string& dir, std::string& why) {
  const std::string prefs = dir + "/prefs.sqlite";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = "cannot open the store";
    sqlite3_close(db);
    return std::nullopt;
  }
  std::map<std::string, int> values;
  sqlite3_stmt* s = nullptr;
  bool sound = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
               sqlite3_step(s) == SQLITE_ROW &&
               std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
  sqlite3_finalize(s);
  if (sound && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK)
    while (sqlite3_step(s) == SQLITE_ROW)
      values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int(s, 1);
  sqlite3_finalize(s);
  sqlite3_close(db);
  if (!sound) {
    why = "integrity_check failed";
    return std::nullopt;
  }
  auto skins = OwnedIn(fs::path(dir) / "inventorySkin4.json");
  auto themes = OwnedIn(fs::path(dir) / "inventory4.json");
  if (!skins || !themes) {
    why = "an inventory does not parse";
    return std::nullopt;
  }
  Shop shop;
  shop.coins = values["totalCoin"];
  shop.skins = *skins;
  shop.themes = *themes;
  if (values["owedSkin"] > 0) shop.skins.insert(values["owedSkin"] - 1);
  if (values["owedTheme"] > 0) shop.themes.insert(values["owedTheme"] - 1);
  return shop;
}

// A fresh folder whose store holds the coins to spend, as a player's would.
bool FreshShopFolder(const std::string& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  sqlite3* db = nullptr;
  const std::string sql =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
      "INSERT INTO prefs VALUES('totalCoin', " +
      std::to_string(kShopWealth) + ");";
  bool ok = sqlite3_open((dir + "/prefs.sqlite").c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The next skin to buy and a random theme unlock, through the shop's buttons.
std::string ShopScript(const Shop& shop) {
  int next = 1;
  while (next < 8 && shop.skins.count(next)) ++next;
  std::string script = "press shopButton\npress skinUpperButton\n";
  script += "press SkinSlotPiece" + std::to_string(next < 8 ? next : 0) + "\n";
  return script + "press themeUpperButton\npress unlockRandomButton\nwait 3\npress exitButton\n";
}

int ShopCycles(const Options& o) {
  const std::string scriptPath = o.dataDir + ".script.txt";
  std::mt19937 random(o.seed);
  int runs = 0, killed = 0, faulted = 0, bought = 0, unreadable = 0, itemsWithoutCoins = 0, coinsWithoutItems = 0,
      hangs = 0;
  int nextCall = 1;
  std::optional<Shop> before;
  for (int cycle = 0; cycle < o.cycles; ++cycle) {
    std::string why;
    if (!before || (before->skins.size() == 8 && static_cast<int>(before->themes.size()) == kThemes)) {
      if (!FreshShopFolder(o.dataDir)) {
        std::fprintf(stderr, "crash_safety: cannot make %s\n", o.dataDir.c_str());
        return 1;
      }
      before = ReadShop(o.dataDir, why);
    }
    std::ofstream(scriptPath) << ShopScript(*before);
    const std::vector<std::string> game = {o.game, "--headless", "--data-dir", o.dataDir, "--script", scriptPath};
    const std::string n = std::to_string(nextCall);
    std::vector<std::string> strace;
    int killAfter = -1;
    switch (cycle % 4) {
      case 0:  // killed at the Nth step of a durable write
        strace = {
            "strace", "-f",
            "-o",     "/dev/null",
            "-e",     "trace=fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,link",
            "-e",     "inject=fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,link:signal=KILL:when=" + n};
        break;
      case 1: killAfter = std::uniform_int_distribution<int>(0, kRandomKillMaxMs * 2)(random); break;
      case 2:  // the disk fills up from the Nth write on
        strace = {"strace", "-f",
                  "-o",     "/dev/null",
                  "-e",     "trace=write,pwrite64",
                  "-e",     "inject=write,pwrite64:error=ENOSPC:when=" + n + "+"};
        break;
      case 3:  // syncs start failing
        strace = {"strace", "-f",
                  "-o",     "/dev/null",
                  "-e",     "trace=fsync,fdatasync",
                  "-e",     "inject=fsync,fdatasync:error=EIO:when=" + n + "+"};
        break;
    }
    if (cycle % 4 == 3 && ++nextCall > kShopSyscalls) nextCall = 1;
    const Run run = Play(strace, game, killAfter);
    ++runs;
    if (run.hung) ++hangs;
    if (run.killed)
      ++killed;
    else if (!strace.empty())
      ++faulted;
    std::optional<Shop> after = ReadShop(o.dataDir, why);
    if (!after) {
      ++unreadable;
      std::printf("cycle %d: %s\n", cycle, why.c_str());
      before.reset();
      continue;
    }
    bought +=
        static_cast<int>(after->skins.size() + after->themes.size() - before->skins.size() - before->themes.size());
    if (after->Wealth() != kShopWealth) {
      ++(after->Wealth() > kShopWealth ? itemsWithoutCoins : coinsWithoutItems);
      std::printf("cycle %d: %d coins, %zu skins, %zu themes: worth %d, not %d\n", cycle, after->coins,
                  after->skins.size(), after->themes.size(), after->Wealth(), kShopWealth);
    }
    before = after;
  }
  std::remove(scriptPath.c_str());
  std::printf("crash_safety: %d shop runs: %d killed, %d under write faults, %d hangs; %d items bought\n", runs, killed,
              faulted, hangs, bought);
  std::printf("crash_safety: %d unreadable saves, %d items without coins, %d coins without items\n", unreadable,
              itemsWithoutCoins, coinsWithoutItems);
  return hangs + unreadable + itemsWithoutCoins + coinsWithoutItems == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: crash_safety --game BIN --data-dir D (--level F --place P | --shop 1) [--cycles N] [--seed S]\n");
    return 1;
  }
  return o.shop ? ShopCycles(o) : ClaimCycles(o);
}
