#include "engine/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string* why,
                                                        bool* heldElsewhere) {
  *heldElsewhere = false;
#ifdef __EMSCRIPTEN__
  // The page lets one tab at a time run the game on the saves.
  (void)folder;
  (void)why;
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
#else
  // The folder itself carries the lock: no file of ours to leave behind, and
  // flock's lock goes with the descriptor, so a killed game frees it.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = "cannot open " + folder + " to lock it: " + std::strerror(errno);
    return nullptr;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    *heldElsewhere = err == EWOULDBLOCK;
    if (why) {
      *why = err == EWOULDBLOCK ? "the data folder " + folder + " is in use by another running game"
                                : "cannot lock the data folder " + folder + ": " + std::strerror(err);
    }
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
#endif
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
