#pragma once
// Preferences kept in one SQLite file in the data folder and mirrored in
// memory. The store owns its database connection; reads come from the memory
// copy, each SetInt and SetInts is one transaction committed to disk before
// it returns. When the file cannot be used at all (corrupt, locked, read-only,
// missing folder, a table it did not make) the store logs one line and keeps
// working in memory for the rest of the run. A write that fails (full disk,
// failing sync) logs one line and leaves the file as it was; the values wait
// in memory and go to disk with the next write that succeeds. Commit is the
// all-or-nothing write: what it could not commit it does not keep.
#include <map>
#include <set>
#include <string>

#include "engine/services/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferences final : public Preferences {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";
  // Long enough to ride out another process's single commit, short enough
  // that a stuck lock does not stall the game's start.
  static constexpr int kBusyTimeoutMs = 250;

  // Opens or creates the file at path; an empty path means memory only.
  explicit SqlitePreferences(std::string path);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  void SetInts(std::span<const Entry> entries) override;
  using Preferences::SetInts;
  bool Commit(std::span<const Entry> entries) override;
  using Preferences::Commit;
  bool Loaded() const override { return loaded_; }
  bool Saved() const override { return db_ != nullptr && unsaved_.empty(); }

  const std::string& Path() const { return path_; }

  // The line that was logged when the store fell back to memory; empty before.
  const std::string& Problem() const { return problem_; }

 private:
  void Open();
  bool LoadValues();
  bool TableExists();
  bool TableHasKeyColumn();
  bool SaveUnsaved();
  std::string Reason(int resultCode, bool writing = false) const;
  void FallBackToMemory(std::string message);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> unsaved_;  // set in memory, not yet committed
  bool saveFailing_ = false;                    // the last commit failed (and was logged)
  bool valuesRead_ = false;                     // the file's values are in memory
  bool loaded_ = true;                          // false once a file that exists could not be read
  std::string problem_;
};

}  // namespace engine
