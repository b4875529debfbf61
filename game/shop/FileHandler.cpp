#include "game/shop/FileHandler.h"

#include <filesystem>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/shop/JsonHelper.h"

namespace game {
namespace {

template <class T, class Parse>
FileHandler::Loaded<T> ReadList(const std::string& filename, Parse parse) {
  FileHandler::Loaded<T> out;
  std::string path = FileHandler::GetPath(filename);
  if (path.empty()) {
    out.problem = "has no data folder to live in";
    return out;
  }
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    out.problem = "is missing";
    return out;
  }
  out.exists = true;
  if (!std::filesystem::is_regular_file(status)) {
    out.problem = "is not a regular file";
    return out;
  }
  std::string why;
  auto text = engine::FileSystem::ReadWholeFile(path, FileHandler::kMaxFileBytes, &why);
  if (!text) {
    out.problem = why.empty() ? "cannot be read" : why;
    return out;
  }
  if (text->empty()) {
    out.problem = "is empty";
    return out;
  }
  out.items = parse(*text, &out.problem);
  return out;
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

FileHandler::Loaded<InventorySkinSlot> FileHandler::ReadSkinsFromJSON(const std::string& filename) {
  return ReadList<InventorySkinSlot>(
      filename, [](const std::string& t, std::string* e) { return JsonHelper::FromJsonSkins(t, e); });
}

FileHandler::Loaded<InventoryThemeSlot> FileHandler::ReadThemesFromJSON(const std::string& filename) {
  return ReadList<InventoryThemeSlot>(
      filename, [](const std::string& t, std::string* e) { return JsonHelper::FromJsonThemes(t, e); });
}

}  // namespace game
