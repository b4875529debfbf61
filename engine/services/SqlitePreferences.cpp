#include "engine/services/SqlitePreferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "engine/services/StorageSync.h"

namespace engine {
namespace {

// Rollback journal with full syncs: each commit is on disk when it returns,
// and at rest the store is the one file (no -wal/-shm files that would have to
// travel with it). Writes are a handful per level, so WAL's speed buys nothing.
constexpr const char* kSetupSql =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
constexpr const char* kSelectSql = "SELECT key, value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kTableExistsSql = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";

// Finalizes on every way out of a query.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  ~Statement() { sqlite3_finalize(handle); }
};

bool IsCorruption(int resultCode) {
  int primary = resultCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// quick_check reports over several lines; the log wants one, and not a huge one.
std::string OneLine(std::string text) {
  constexpr size_t kMaxDetail = 160;
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.size() > kMaxDetail) text = text.substr(0, kMaxDetail) + "...";
  return text;
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::string path) : path_(std::move(path)) { Open(); }

SqlitePreferences::~SqlitePreferences() {
  sqlite3_finalize(upsert_);
  sqlite3_close(db_);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SqlitePreferences::SetInt(std::string_view key, int value) { SetInts({{key, value}}); }

void SqlitePreferences::SetInts(std::span<const Entry> entries) {
  for (const auto& [key, value] : entries) {
    values_.insert_or_assign(std::string(key), value);
    unsaved_.emplace(key);
  }
  if (db_) SaveUnsaved();
}

bool SqlitePreferences::Commit(std::span<const Entry> entries) {
  if (!db_) return false;
  struct Before {
    std::string key;
    std::optional<int> value;
    bool unsaved;
  };
  std::vector<Before> before;
  for (const auto& [key, value] : entries) {
    auto it = values_.find(key);
    before.push_back({std::string(key), it == values_.end() ? std::nullopt : std::optional<int>(it->second),
                      unsaved_.find(key) != unsaved_.end()});
    values_.insert_or_assign(std::string(key), value);
    unsaved_.emplace(key);
  }
  if (SaveUnsaved()) return true;
  // Back to what was there, older unsaved values included: they still wait
  // for the next write that works.
  for (auto it = before.rbegin(); it != before.rend(); ++it) {
    if (it->value)
      values_.insert_or_assign(it->key, *it->value);
    else
      values_.erase(it->key);
    if (!it->unsaved) unsaved_.erase(it->key);
  }
  return false;
}

// Everything not yet on disk goes in one transaction, so values that failed
// to save earlier catch up with the first commit that works.
bool SqlitePreferences::SaveUnsaved() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
    // SQLITE_STATIC is safe: the statement is stepped and unbound before the key goes away.
    sqlite3_bind_text(upsert_, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, values_.find(*it)->second);
    rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    unsaved_.clear();
    if (saveFailing_) Log::Info("Preferences: " + path_ + " is saved again");
    saveFailing_ = false;
    StorageSync::Flush();
    return true;
  }
  std::string reason = Reason(rc, true);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (saveFailing_) return false;  // said once; the next write tries again
  saveFailing_ = true;
  Log::Error("Preferences: cannot save to " + path_ + ": " + reason +
             "; the file keeps its previous values and the change is saved with the next one that works");
  TellSaveFailed(reason.substr(0, reason.find(" (")));  // the player needs no SQLite detail
  return false;
}

void SqlitePreferences::Open() {
  if (path_.empty()) {  // whoever had no folder to give has logged why
    problem_ = "Preferences: no data folder to save in; settings are kept in memory for this run";
    return;
  }
  // SQLite would call a FIFO or a device a disk I/O error; say what it is.
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    FallBackToMemory("Preferences: " + path_ +
                     " is not a regular file; it is left untouched and settings are kept"
                     " in memory for this run");
    return;
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    FallBackToMemory("Preferences: cannot open " + path_ + ": " + Reason(rc) +
                     "; settings are kept in memory for this run");
    return;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Read-only check first: nothing may write to a damaged file, since the
  // player's progress might still be recovered from it.
  std::string damage;
  {
    Statement check;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.handle, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.handle);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check.handle, 0);
      std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
      if (verdict != "ok") damage = OneLine(verdict);
      rc = SQLITE_OK;
    }
  }
  if (IsCorruption(rc) || !damage.empty()) {
    if (damage.empty()) damage = sqlite3_errmsg(db_);
    FallBackToMemory("Preferences: " + path_ + " is corrupt (" + damage +
                     "); the file is left untouched and settings are kept in memory for this run");
    return;
  }
  if (rc != SQLITE_OK) {
    FallBackToMemory("Preferences: cannot read " + path_ + ": " + Reason(rc) +
                     "; settings are kept in memory for this run");
    return;
  }

  if (sqlite3_db_readonly(db_, "main") == 1) {
    if (TableExists()) LoadValues();
    FallBackToMemory("Preferences: " + path_ +
                     " is read-only; saved settings were loaded but changes are kept in memory for this run");
    return;
  }

  rc = sqlite3_exec(db_, kSetupSql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && !TableHasKeyColumn()) {
    // Its values are still the player's when the columns are there to read.
    bool readable = false;
    {
      Statement probe;
      readable = sqlite3_prepare_v2(db_, kSelectSql, -1, &probe.handle, nullptr) == SQLITE_OK;
    }
    if (readable && !LoadValues()) return;
    FallBackToMemory("Preferences: " + path_ +
                     " holds a 'prefs' table this game did not make (no primary key 'key'); the file is left"
                     " untouched and settings are kept in memory for this run");
    return;
  }
  if (rc == SQLITE_OK && !LoadValues()) return;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kUpsertSql, -1, &upsert_, nullptr);
  if (rc != SQLITE_OK) {
    FallBackToMemory("Preferences: cannot use " + path_ + ": " + Reason(rc) +
                     "; settings are kept in memory for this run");
    return;
  }
  StorageSync::Flush();
}

bool SqlitePreferences::TableExists() {
  Statement query;
  return sqlite3_prepare_v2(db_, kTableExistsSql, -1, &query.handle, nullptr) == SQLITE_OK &&
         sqlite3_step(query.handle) == SQLITE_ROW;
}

// Saving relies on "key" being the primary key (the upsert's conflict target).
bool SqlitePreferences::TableHasKeyColumn() {
  Statement info;
  if (sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &info.handle, nullptr) != SQLITE_OK) return false;
  bool keyIsPrimary = false;
  int primaryColumns = 0;
  while (sqlite3_step(info.handle) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(info.handle, 1);
    if (sqlite3_column_int(info.handle, 5) == 0) continue;
    ++primaryColumns;
    if (name && std::strcmp(reinterpret_cast<const char*>(name), "key") == 0) keyIsPrimary = true;
  }
  return keyIsPrimary && primaryColumns == 1;
}

bool SqlitePreferences::LoadValues() {
  Statement select;
  int rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &select.handle, nullptr);
  int skipped = 0;
  std::string firstSkipped;
  if (rc == SQLITE_OK) rc = sqlite3_step(select.handle);
  for (; rc == SQLITE_ROW; rc = sqlite3_step(select.handle)) {
    const unsigned char* key = sqlite3_column_text(select.handle, 0);
    sqlite3_int64 value = sqlite3_column_int64(select.handle, 1);
    bool isInt = sqlite3_column_type(select.handle, 1) == SQLITE_INTEGER && value >= INT_MIN && value <= INT_MAX;
    if (!key || !isInt) {
      if (skipped++ == 0) firstSkipped = key ? reinterpret_cast<const char*>(key) : "(null)";
      continue;
    }
    values_.insert_or_assign(
        std::string(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(select.handle, 0))),
        static_cast<int>(value));
  }
  if (skipped > 0) {
    Log::Warning("Preferences: " + path_ + ": ignored " + std::to_string(skipped) +
                 " entries that are not 32-bit integers (first: '" + firstSkipped + "')");
  }
  if (rc == SQLITE_DONE) {
    valuesRead_ = true;
    return true;
  }
  if (IsCorruption(rc)) {
    FallBackToMemory("Preferences: " + path_ + " is corrupt (" + sqlite3_errmsg(db_) +
                     "); the file is left untouched and settings are kept in memory for this run");
  } else {
    FallBackToMemory("Preferences: cannot read " + path_ + ": " + Reason(rc) +
                     "; settings are kept in memory for this run");
  }
  return false;
}

std::string SqlitePreferences::Reason(int resultCode, bool writing) const {
  std::string reason;
  // A write opens only the journal, which lives beside the file.
  if (writing && (resultCode & 0xff) == SQLITE_CANTOPEN) {
    return "its journal file cannot be created in " + FileSystem::ParentDirectory(path_) +
           " (is the folder read-only?)";
  }
  switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: reason = "the file is locked by another process"; break;
    case SQLITE_READONLY: reason = "the file is read-only"; break;
    case SQLITE_CANTOPEN: reason = "the file cannot be opened or created"; break;
    case SQLITE_FULL: reason = "the disk is full"; break;
    case SQLITE_IOERR: reason = "disk input/output error"; break;
    case SQLITE_PERM:
    case SQLITE_AUTH: reason = "permission denied"; break;
    default: reason = sqlite3_errstr(resultCode); break;
  }
  if (db_) {
    reason += std::string(" (") + sqlite3_errmsg(db_);
    // The OS error is only reliable for the open itself; later ones can be
    // left over from SQLite probing for files that need not exist.
    int err = sqlite3_system_errno(db_);
    if (!writing && (resultCode & 0xff) == SQLITE_CANTOPEN && err != 0)
      reason += std::string(": ") + std::strerror(err);
    reason += ")";
  }
  return reason;
}

void SqlitePreferences::FallBackToMemory(std::string message) {
  Log::Error(message);
  // Only a file that is not there at all holds nothing of the player's that
  // defaults would stand in for (a dangling link or a loop is something).
  struct stat info {};
  loaded_ = valuesRead_ || (::lstat(path_.c_str(), &info) != 0 && errno == ENOENT);
  problem_ = std::move(message);
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace engine
