#include "game/shop/FileHandler.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/shop/JsonHelper.h"

namespace game {
namespace {

template <class T, class Parse>
std::vector<T> ReadList(const std::string& filename, bool* unreadable, Parse parse) {
  if (unreadable) *unreadable = false;
  std::string path = FileHandler::GetPath(filename);
  std::string error;
  std::string text = FileHandler::ReadFile(path, &error);
  if (!error.empty()) {
    engine::Log::Warning("inventory: '" + path + "' cannot be read (" + error + "); starting from a fresh list");
    if (unreadable) *unreadable = true;
    return {};
  }
  if (text.empty() || text == "{}") return {};
  auto items = parse(text, &error);
  if (!items) {
    engine::Log::Warning("inventory: '" + path + "' cannot be read (" + error + "); starting from a fresh list");
    if (unreadable) *unreadable = true;
    return {};
  }
  return *items;
}

}  // namespace

std::string FileHandler::GetPath(const std::string& filename) {
  const std::string& dir = engine::Runtime::Get().DataDir();
  return dir.empty() ? std::string() : dir + "/" + filename;
}

bool FileHandler::WriteFile(const std::string& path, const std::string& content) {
  if (path.empty()) return false;
  std::string error;
  if (engine::FileSystem::AtomicReplace(path, content, &error)) return true;
  engine::Log::Error("inventory: cannot save '" + path + "': " + error);
  return false;
}

std::string FileHandler::ReadFile(const std::string& path, std::string* why) {
  if (path.empty()) return {};
  return engine::FileSystem::ReadWholeFile(path, kMaxFileBytes, why).value_or("");
}

bool FileHandler::SaveToJSON(const std::vector<InventorySkinSlot>& items, const std::string& filename) {
  return WriteFile(GetPath(filename), JsonHelper::ToJson(items));
}

bool FileHandler::SaveToJSON(const std::vector<InventoryThemeSlot>& items, const std::string& filename) {
  return WriteFile(GetPath(filename), JsonHelper::ToJson(items));
}

std::vector<InventorySkinSlot> FileHandler::ReadSkinsFromJSON(const std::string& filename, bool* unreadable) {
  return ReadList<InventorySkinSlot>(filename, unreadable,
                                     [](const std::string& t, std::string* e) { return JsonHelper::FromJsonSkins(t, e); });
}

std::vector<InventoryThemeSlot> FileHandler::ReadThemesFromJSON(const std::string& filename, bool* unreadable) {
  return ReadList<InventoryThemeSlot>(
      filename, unreadable, [](const std::string& t, std::string* e) { return JsonHelper::FromJsonThemes(t, e); });
}

}  // namespace game
