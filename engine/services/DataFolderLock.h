#pragma once
// Holds a data folder for one process: an advisory lock on the folder itself,
// taken before anything in it is read or written and released when the
// holder goes (or the process dies, however it dies). Two games on one folder
// would each write back their own stale copy of the player's progress.
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  // The lock, or null with why set; heldElsewhere tells a lock another
  // process holds from a folder that could not be locked at all.
  static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string* why, bool* heldElsewhere);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
