#pragma once
// Preferences held in memory only, for tests: they also record every write in
// call order, and how many went into each commit, so a test can check what
// the game saved, when and together with what.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Preferences.h"

namespace engine {

class MemoryPreferences final : public Preferences {
 public:
  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  void SetInts(std::span<const Entry> entries) override;
  using Preferences::SetInts;
  bool Commit(std::span<const Entry> entries) override;
  using Preferences::Commit;
  bool Saved() const override { return !failing_; }

  // Every commit from now on fails, as a full disk would: SetInts keeps its
  // values in memory, Commit keeps nothing. Nothing is recorded meanwhile.
  void SetFailing(bool failing) { failing_ = failing; }

  const std::vector<std::pair<std::string, int>>& Writes() const { return writes_; }
  // The writes of each commit, in order; a SetInt is a commit of one.
  const std::vector<std::vector<std::pair<std::string, int>>>& Commits() const { return commits_; }
  void ClearWrites() {
    writes_.clear();
    commits_.clear();
  }

 private:
  std::map<std::string, int, std::less<>> values_;
  std::vector<std::pair<std::string, int>> writes_;
  std::vector<std::vector<std::pair<std::string, int>>> commits_;
  bool failing_ = false;
};

}  // namespace engine
