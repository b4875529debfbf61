#pragma once
// Reads and writes the inventory files in the data directory. Writes replace
// the file atomically, so a crash mid-save leaves the old or the new file.
#include <optional>
#include <string>
#include <vector>

#include "game/core/InventoryRecords.h"

namespace game {

class FileHandler {
 public:
  // An inventory file is a few hundred bytes; anything past this is not one.
  static constexpr size_t kMaxFileBytes = 64 * 1024;

  // What reading an inventory file gave: the records, or why they cannot be
  // used as they are (`problem` empty when the file is sound as JSON).
  template <class Slot>
  struct Loaded {
    bool exists = false;
    std::optional<std::vector<Slot>> items;  // none when nothing could be read
    std::string problem;
  };

  // Empty when the run has no data folder (the shop then lives in memory;
  // whoever found no folder has said so).
  static std::string GetPath(const std::string& filename);
  // False (logged with the path) when the file could not be replaced; the old
  // file is then left as it was.
  static bool WriteFile(const std::string& path, const std::string& content);
  // The whole file, or "" when it does not exist. A file that cannot be used
  // (not a regular file, too large, unreadable) also gives "", and why says so.
  static std::string ReadFile(const std::string& path, std::string* why = nullptr);

  static bool SaveToJSON(const std::vector<InventorySkinSlot>& items, const std::string& filename);
  static bool SaveToJSON(const std::vector<InventoryThemeSlot>& items, const std::string& filename);
  static Loaded<InventorySkinSlot> ReadSkinsFromJSON(const std::string& filename);
  static Loaded<InventoryThemeSlot> ReadThemesFromJSON(const std::string& filename);
};

}  // namespace game
