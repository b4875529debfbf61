#pragma once
// Preferences kept in one SQLite file in the data folder and mirrored in
// memory. The store owns its database connection; reads come from the memory
// copy, each SetInt is committed to disk before it returns. When the file
// cannot be used (corrupt, locked, read-only, missing folder, a failed write)
// the store logs one line and keeps working in memory for the rest of the run.
#include <map>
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

  const std::string& Path() const { return path_; }
  // True while SetInt still reaches the file.
  bool IsPersistent() const { return db_ != nullptr; }
  // The line that was logged when the store fell back to memory; empty before.
  const std::string& Problem() const { return problem_; }

 private:
  void Open();
  bool LoadValues();
  bool TableExists();
  std::string Reason(int resultCode, bool writing = false) const;
  void FallBackToMemory(std::string message);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, int, std::less<>> values_;
  std::string problem_;
};

}  // namespace engine
