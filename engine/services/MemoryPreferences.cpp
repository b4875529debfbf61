#include "engine/services/MemoryPreferences.h"

namespace engine {

bool MemoryPreferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemoryPreferences::SetInt(std::string_view key, int value) { SetInts({{key, value}}); }

void MemoryPreferences::SetInts(std::span<const Entry> entries) {
  if (failing_) {
    for (const auto& [key, value] : entries) values_.insert_or_assign(std::string(key), value);
    TellSaveFailed("the disk is full");
    return;
  }
  commits_.emplace_back();
  for (const auto& [key, value] : entries) {
    values_.insert_or_assign(std::string(key), value);
    writes_.emplace_back(std::string(key), value);
    commits_.back().emplace_back(std::string(key), value);
  }
}

bool MemoryPreferences::Commit(std::span<const Entry> entries) {
  if (failing_) {
    TellSaveFailed("the disk is full");
    return false;
  }
  SetInts(entries);
  return true;
}

}  // namespace engine
