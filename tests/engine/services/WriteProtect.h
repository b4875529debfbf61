#pragma once
// Makes a file or folder refuse writes for as long as the guard lives. Tests
// often run as root, where chmod stops nothing, so root gets the filesystem's
// immutable attribute instead.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace services_test {

inline bool SetImmutable(const std::string& path, bool on) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// Ok() is false when this system offers no way to protect path (the caller then skips).
class WriteProtect {
 public:
  explicit WriteProtect(std::string path) : path_(std::move(path)) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) return;
    mode_ = info.st_mode & 07777;
    if (::geteuid() == 0) {
      immutable_ = SetImmutable(path_, true);
    } else {
      chmodded_ = ::chmod(path_.c_str(), S_ISDIR(info.st_mode) ? 0555 : 0444) == 0;
    }
    ok_ = (immutable_ || chmodded_) && WritesAreRefused(S_ISDIR(info.st_mode));
    if (!ok_) Undo();
  }
  ~WriteProtect() { Undo(); }
  WriteProtect(const WriteProtect&) = delete;
  WriteProtect& operator=(const WriteProtect&) = delete;

  bool Ok() const { return ok_; }
  void Undo() {
    if (immutable_) SetImmutable(path_, false);
    if (chmodded_) ::chmod(path_.c_str(), mode_);
    immutable_ = chmodded_ = false;
  }

 private:
  bool WritesAreRefused(bool isDirectory) const {
    std::string probe = isDirectory ? path_ + "/.write_probe" : path_;
    int fd = ::open(probe.c_str(), O_WRONLY | (isDirectory ? O_CREAT | O_EXCL : 0), 0644);
    if (fd < 0) return true;
    ::close(fd);
    if (isDirectory) ::unlink(probe.c_str());
    return false;
  }

  std::string path_;
  mode_t mode_ = 0;
  bool immutable_ = false;
  bool chmodded_ = false;
  bool ok_ = false;
};

}  // namespace services_test
