#include "engine/services/DataDirectory.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/services/FileSystem.h"

namespace engine {
namespace {

constexpr const char* kInMemory =
    "; progress, settings, the shop, analytics and the log are kept in memory for this run";

}  // namespace

DataDirectory DataDirectory::Resolve(std::string_view overridePath, std::string_view appName) {
  DataDirectory result;
  if (overridePath.empty()) {
    const std::string name(appName);
    char* prefPath = SDL_GetPrefPath(name.c_str(), name.c_str());
    if (!prefPath) {
      result.error_ = std::string("cannot find a per-user data folder: ") + SDL_GetError() + kInMemory;
      return result;
    }
    result.path_ = prefPath;
    SDL_free(prefPath);
  } else {
    result.path_ = overridePath;
  }
  while (result.path_.size() > 1 && result.path_.back() == '/') result.path_.pop_back();

  std::error_code ec;
  std::filesystem::create_directories(result.path_, ec);
  if (ec) {
    result.error_ = "cannot create data folder " + result.path_ + ": " + ec.message() + kInMemory;
  } else if (!std::filesystem::is_directory(result.path_, ec)) {
    result.error_ = "data folder " + result.path_ + " exists but is not a folder" + kInMemory;
  } else if (std::string why; !(result.lock_ = DataFolderLock::Acquire(result.path_, &why, &result.busy_))) {
    result.error_ = result.busy_ ? why : why + kInMemory;
  } else {
    FileSystem::RemoveStaleTemporaries(result.path_);
  }
  return result;
}

std::string DataDirectory::File(std::string_view name) const {
  if (path_.empty() || !Ok()) return {};
  std::string file = path_;
  // Trimming in Resolve() stops at one character, so the root stays "/" and gives "/log", not
  // "//log", while "/data" gives "/data/log".
  if (file.back() != '/') file += '/';
  file.append(name);
  return file;
}

}  // namespace engine
