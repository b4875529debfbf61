#pragma once
// Turns inventory records into the inventory file's text and back: one JSON
// object {"Items":[...]} with each record's fields in declaration order, compact.
#include <optional>
#include <string>
#include <vector>

#include "game/core/InventoryRecords.h"

namespace game {

class JsonHelper {
 public:
  static std::string ToJson(const std::vector<InventorySkinSlot>& items);
  static std::string ToJson(const std::vector<InventoryThemeSlot>& items);
  // nullopt (with the reason in `error`) when the text is not an object with
  // an "Items" array of objects. Members are matched by name; a missing one
  // keeps its default, and so does a mistyped one, which `error` then names
  // although the list is returned.
  static std::optional<std::vector<InventorySkinSlot>> FromJsonSkins(const std::string& json,
                                                                     std::string* error = nullptr);
  static std::optional<std::vector<InventoryThemeSlot>> FromJsonThemes(const std::string& json,
                                                                       std::string* error = nullptr);
};

}  // namespace game
