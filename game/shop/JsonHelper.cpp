#include "game/shop/JsonHelper.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace game {
namespace {

using ordered = nlohmann::ordered_json;

// A missing member keeps its default; one of the wrong type (or an integer
// out of range) does too, and is named in `problem`.
template <class T>
void Read(const nlohmann::json& o, const char* key, T& out, size_t item, std::string* problem) {
  auto it = o.find(key);
  if (it == o.end()) return;
  bool ok = false;
  if constexpr (std::is_same_v<T, bool>) {
    // Hand-edited files write a flag as 1 or 0; it means the same.
    const bool asNumber =
        it->is_number_integer() && (it->template get<int64_t>() == 0 || it->template get<int64_t>() == 1);
    ok = it->is_boolean() || asNumber;
    if (ok) out = it->is_boolean() ? it->template get<bool>() : it->template get<int64_t>() == 1;
  } else {
    ok =
        it->is_number_integer() && it->template get<int64_t>() >= INT32_MIN && it->template get<int64_t>() <= INT32_MAX;
    if (ok) out = static_cast<T>(it->template get<int64_t>());
  }
  if (!ok && problem && problem->empty())
    *problem = "record " + std::to_string(item) + " has a \"" + key + "\" that is not " +
               (std::is_same_v<T, bool> ? "true or false" : "a whole number");
}

std::optional<nlohmann::json> Items(const std::string& text, std::string* error) {
  nlohmann::json j = engine::JsonText::Parse(text);
  auto fail = [&](const char* why) -> std::optional<nlohmann::json> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("not a JSON object");
  auto it = j.find("Items");
  if (it == j.end() || !it->is_array()) return fail("no \"Items\" array");
  for (const auto& item : *it)
    if (!item.is_object()) return fail("an item of \"Items\" is not an object");
  return *it;
}

}  // namespace

std::string JsonHelper::ToJson(const std::vector<InventorySkinSlot>& items) {
  ordered arr = ordered::array();
  for (const auto& r : items)
    arr.push_back(ordered{{"index", r.index},
                          {"cost", r.cost},
                          {"isOpened", r.isOpened},
                          {"isInteractable", r.isInteractable},
                          {"isSelected", r.isSelected}});
  return ordered{{"Items", arr}}.dump();
}

std::string JsonHelper::ToJson(const std::vector<InventoryThemeSlot>& items) {
  ordered arr = ordered::array();
  for (const auto& r : items)
    arr.push_back(ordered{{"index", r.index},
                          {"isOpened", r.isOpened},
                          {"isInteractable", r.isInteractable},
                          {"isSelected", r.isSelected}});
  return ordered{{"Items", arr}}.dump();
}

std::optional<std::vector<InventorySkinSlot>> JsonHelper::FromJsonSkins(const std::string& json, std::string* error) {
  auto items = Items(json, error);
  if (!items) return std::nullopt;
  std::vector<InventorySkinSlot> out;
  for (const auto& o : *items) {
    InventorySkinSlot r;
    // The records finished so far give the zero-based position of this one, for the message.
    size_t n = out.size();
    Read(o, "index", r.index, n, error);
    Read(o, "cost", r.cost, n, error);
    Read(o, "isOpened", r.isOpened, n, error);
    Read(o, "isInteractable", r.isInteractable, n, error);
    Read(o, "isSelected", r.isSelected, n, error);
    out.push_back(r);
  }
  return out;
}

std::optional<std::vector<InventoryThemeSlot>> JsonHelper::FromJsonThemes(const std::string& json, std::string* error) {
  auto items = Items(json, error);
  if (!items) return std::nullopt;
  std::vector<InventoryThemeSlot> out;
  for (const auto& o : *items) {
    InventoryThemeSlot r;
    size_t n = out.size();
    Read(o, "index", r.index, n, error);
    Read(o, "isOpened", r.isOpened, n, error);
    Read(o, "isInteractable", r.isInteractable, n, error);
    Read(o, "isSelected", r.isSelected, n, error);
    out.push_back(r);
  }
  return out;
}

}  // namespace game
