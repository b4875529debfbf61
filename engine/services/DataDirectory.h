#pragma once
// The per-user folder where the game keeps preferences, saves, analytics and
// its log: SDL's preference path for the app's name unless the player named
// one (--data-dir).
// A value type; resolving it creates the folder.
#include <string>
#include <string_view>

namespace engine {

class DataDirectory {
 public:
  // Uses overridePath when it is not empty, else SDL_GetPrefPath with
  // `appName` as both organisation and application. The folder
  // and its parents are created when missing. Never throws: on failure Ok()
  // is false and Error() names the path and the reason for the caller to log.
  static DataDirectory Resolve(std::string_view overridePath, std::string_view appName);

  bool Ok() const { return error_.empty(); }
  // Without a trailing slash; may be empty when SDL could not name a folder.
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }
  // path/name for a file inside the folder; empty when there is no folder
  // name at all (the stores then keep their data in memory).
  std::string File(std::string_view name) const;

 private:
  std::string path_;
  std::string error_;
};

}  // namespace engine
