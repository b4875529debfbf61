#include "engine/services/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/platform/StorageSync.h"

namespace engine {
namespace {

// A stale temporary file from an earlier crash can hold a name; try a few more.
constexpr int kTempNameAttempts = 16;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the process umask
constexpr size_t kReadChunk = 64 * 1024;

std::string ErrnoText(int err) { return std::strerror(err); }

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Retries the calls a signal can interrupt.
template <typename F>
auto RetryOnInterrupt(F call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t written = RetryOnInterrupt([&] { return ::write(fd, content.data(), content.size()); });
    if (written < 0) return false;
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> FileSystem::ReadWholeFile(const std::string& path) {
  int fd = RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
  if (fd < 0) return std::nullopt;
  std::string content;
  char buffer[kReadChunk];
  for (;;) {
    ssize_t got = RetryOnInterrupt([&] { return ::read(fd, buffer, sizeof buffer); });
    if (got < 0) {  // EISDIR for a directory, EIO for a bad disk
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

bool FileSystem::FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FileSystem::ParentDirectory(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool FileSystem::AtomicReplace(const std::string& path, std::string_view content, std::string* error) {
  static std::atomic<unsigned> counter{0};
  const std::string directory = ParentDirectory(path);

  std::string tempPath;
  int fd = -1;
  for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
    tempPath = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    fd = RetryOnInterrupt([&] {
      return ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    });
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(error, "cannot create a temporary file beside " + path + ": " + ErrnoText(errno));

  auto abandon = [&](const std::string& step) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    return Fail(error, "cannot replace " + path + ": " + step + " failed: " + ErrnoText(err));
  };
  if (!WriteAll(fd, content)) return abandon("write");
  if (::fsync(fd) != 0) return abandon("fsync");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("close");
  if (::rename(tempPath.c_str(), path.c_str()) != 0) return abandon("rename");

  // The rename itself is only durable once the directory entry is on disk.
  int dirFd = RetryOnInterrupt([&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (dirFd < 0) {
    return Fail(error, path + " was replaced but its directory could not be opened to sync it: " +
                           ErrnoText(errno) + " (the change may not survive a power loss)");
  }
  // Some filesystems cannot sync a directory at all (EINVAL); nothing more can be done there.
  if (::fsync(dirFd) != 0 && errno != EINVAL) {
    int err = errno;
    ::close(dirFd);
    return Fail(error, path + " was replaced but syncing its directory failed: " + ErrnoText(err) +
                           " (the change may not survive a power loss)");
  }
  ::close(dirFd);
  StorageSync::Flush();
  return true;
}

}  // namespace engine
