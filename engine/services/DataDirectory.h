#pragma once
// The per-user folder where the game keeps preferences, saves, analytics and
// its log: SDL's preference path for the app's name unless the player named
// one (--data-dir).
// A value type; resolving it creates the folder, takes the folder's lock for
// this process and only then removes the temporary files a killed save left.
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/DataFolderLock.h"

namespace engine {

class DataDirectory {
 public:
  // Uses overridePath when it is not empty, else SDL_GetPrefPath with
  // `appName` as both organisation and application. The folder
  // and its parents are created when missing. Never throws: on failure Ok()
  // is false and Error() is the one line for the caller to log: the path, the
  // reason, and that everything is kept in memory for the run.
  static DataDirectory Resolve(std::string_view overridePath, std::string_view appName);

  bool Ok() const { return error_.empty(); }
  // Another running game holds the folder: nothing in it may be touched, and
  // the caller should say so and stop (Error() is the line).
  bool Busy() const { return busy_; }
  // Held for as long as any copy of it lives; null unless Ok().
  std::shared_ptr<DataFolderLock> Lock() const { return lock_; }
  // Without a trailing slash; may be empty when SDL could not name a folder.
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }
  // path/name for a file inside the folder; empty when the folder cannot be
  // used (the stores then keep their data in memory without a word of their
  // own, Error() having said why).
  std::string File(std::string_view name) const;

 private:
  std::string path_;
  std::string error_;
  bool busy_ = false;
  std::shared_ptr<DataFolderLock> lock_;
};

}  // namespace engine
