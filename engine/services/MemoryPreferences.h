#pragma once
// Preferences held in memory only, for tests: they also record every SetInt
// in call order so a test can check what the game saved and when.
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

  const std::vector<std::pair<std::string, int>>& Writes() const { return writes_; }
  void ClearWrites() { writes_.clear(); }

 private:
  std::map<std::string, int, std::less<>> values_;
  std::vector<std::pair<std::string, int>> writes_;
};

}  // namespace engine
