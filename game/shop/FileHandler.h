#pragma once
// Reads and writes the inventory files in the data directory. Writes replace
// the file atomically, so a crash mid-save leaves the old or the new file.
#include <string>
#include <vector>

#include "game/core/InventoryRecords.h"

namespace game {

class FileHandler {
 public:
  static std::string GetPath(const std::string& filename);
  // False (logged with the path) when the file could not be replaced; the old
  // file is then left as it was.
  static bool WriteFile(const std::string& path, const std::string& content);
  // The whole file, or "" when it does not exist.
  static std::string ReadFile(const std::string& path);

  static bool SaveToJSON(const std::vector<InventorySkinSlot>& items, const std::string& filename);
  static bool SaveToJSON(const std::vector<InventoryThemeSlot>& items, const std::string& filename);
  // An empty list for a missing, empty or "{}" file; a file that cannot be
  // read as an inventory is logged with its path and also gives an empty list
  // (the caller then repairs it).
  static std::vector<InventorySkinSlot> ReadSkinsFromJSON(const std::string& filename, bool* unreadable = nullptr);
  static std::vector<InventoryThemeSlot> ReadThemesFromJSON(const std::string& filename, bool* unreadable = nullptr);
};

}  // namespace game
