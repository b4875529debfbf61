#include "engine/services/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>

#include "engine/services/StorageSync.h"

namespace engine {
namespace {

// A stale temporary file from an earlier crash can hold a name; try a few more.
constexpr int kTempNameAttempts = 16;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the process umask
constexpr size_t kReadChunk = 64 * 1024;
constexpr std::string_view kTempMarker = ".tmp.";

std::string ErrnoText(int err) { return std::strerror(err); }

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Built on first use, so the order in which static objects are initialised does not matter.
std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}
FileSystem::FaultHook& Hook() {
  static FileSystem::FaultHook hook;
  return hook;
}

// The hook's errno for this step, or 0; sets errno so callers read it as the OS's.
bool Injected(FileSystem::Step step, const std::string& path) {
  // The lock is held while the hook runs and is not recursive, so a hook must not call
  // SetFaultHook() or the write functions here.
  std::lock_guard<std::mutex> lock(HookMutex());
  if (!Hook()) return false;
  int err = Hook()(step, path);
  if (err == 0) return false;
  errno = err;
  return true;
}

// Retries the calls a signal can interrupt.
template <typename F>
auto RetryOnInterrupt(F call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

bool WriteAll(int fd, std::string_view content, const std::string& path) {
  // write() may take fewer bytes than asked, so the rest goes round again. The hook is consulted
  // before each attempt, and not at all for empty content.
  while (!content.empty()) {
    if (Injected(FileSystem::Step::Write, path)) return false;
    ssize_t written = RetryOnInterrupt([&] { return ::write(fd, content.data(), content.size()); });
    if (written < 0) return false;
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// "name.tmp.PID.N": the PID, or 0 when the name is not one of ours.
pid_t TemporaryOwner(std::string_view name) {
  // For "save.db.tmp.1234.7" the rest is "1234.7", the dot is at 4 and the owner is 1234.
  // Searching from the end copes with a file name that itself contains the marker.
  size_t marker = name.rfind(kTempMarker);
  if (marker == std::string_view::npos || marker == 0) return 0;
  std::string_view rest = name.substr(marker + kTempMarker.size());
  size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return 0;
  long pid = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + dot, pid);
  // The whole field must be digits: "12x" stops parsing at the x and is refused. Zero and negative
  // values would make kill() address process groups.
  if (ec != std::errc() || end != rest.data() + dot || pid <= 0) return 0;
  for (char c : rest.substr(dot + 1))
    if (c < '0' || c > '9') return 0;
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs to
// another user.
bool ProcessIsAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

void FileSystem::SetFaultHook(FaultHook hook) {
  std::lock_guard<std::mutex> lock(HookMutex());
  Hook() = std::move(hook);
}

std::optional<std::string> FileSystem::ReadWholeFile(const std::string& path, size_t maxBytes, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (why) why->clear();
  // Non-blocking so that opening a FIFO returns at once; fstat then refuses it.
  int fd = RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return refuse(ErrnoText(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved first because close() may overwrite errno.
    int err = errno;
    ::close(fd);
    return refuse(ErrnoText(err));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return refuse(S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
  }
  const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    return refuse(tooLarge);
  }
  std::string content;
  // Reserved only after the size check, so maxBytes bounds the allocation.
  content.reserve(static_cast<size_t>(info.st_size));
  char buffer[kReadChunk];
  for (;;) {
    ssize_t got = RetryOnInterrupt([&] { return ::read(fd, buffer, sizeof buffer); });
    if (got < 0) {
      int err = errno;
      ::close(fd);
      return refuse(ErrnoText(err));
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
    if (content.size() > maxBytes) {  // it grew while being read
      ::close(fd);
      return refuse(tooLarge);
    }
  }
  ::close(fd);
  return content;
}

bool FileSystem::FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FileSystem::ParentDirectory(const std::string& path) {
  // "saves/a.db" gives "saves", "a.db" gives "." and "/a.db" gives "/", which a plain substr would
  // turn into an empty string.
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
    tempPath = path + std::string(kTempMarker) + std::to_string(::getpid()) + "." + std::to_string(counter++);
    if (Injected(Step::Create, path)) break;
    fd = RetryOnInterrupt(
        [&] { return ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode); });
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(error, "cannot create a temporary file beside " + path + ": " + ErrnoText(errno));

  auto abandon = [&](const std::string& step) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    return Fail(error, "cannot replace " + path + ": " + step + " failed: " + ErrnoText(err));
  };
  if (!WriteAll(fd, content, path)) return abandon("write");
  if (Injected(Step::Sync, path) || ::fsync(fd) != 0) return abandon("fsync");
  bool closeFails = Injected(Step::Close, path);
  int closed = ::close(fd);  // errno keeps the injected failure when close itself succeeds
  fd = -1;
  if (closeFails || closed != 0) return abandon("close");
  if (Injected(Step::Rename, path) || ::rename(tempPath.c_str(), path.c_str()) != 0) return abandon("rename");

  // The rename itself is only durable once the directory entry is on disk.
  int dirFd = RetryOnInterrupt([&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (dirFd < 0) {
    return Fail(error, path + " was replaced but its directory could not be opened to sync it: " + ErrnoText(errno) +
                           " (the change may not survive a power loss)");
  }
  // Some filesystems cannot sync a directory at all (EINVAL); nothing more can be done there.
  if ((Injected(Step::SyncDirectory, path) || ::fsync(dirFd) != 0) && errno != EINVAL) {
    int err = errno;
    ::close(dirFd);
    return Fail(error, path + " was replaced but syncing its directory failed: " + ErrnoText(err) +
                           " (the change may not survive a power loss)");
  }
  ::close(dirFd);
  StorageSync::Flush();
  return true;
}

bool FileSystem::WriteWholeFile(const std::string& path, std::string_view content, std::string* error) {
  if (path.empty()) return Fail(error, "no file name given");
  int fd = Injected(Step::Create, path) ? -1 : RetryOnInterrupt([&] {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  });
  if (fd < 0) return Fail(error, "cannot create " + path + ": " + ErrnoText(errno));
  if (!WriteAll(fd, content, path)) {
    int err = errno;
    ::close(fd);
    return Fail(error, "cannot write " + path + ": " + ErrnoText(err));
  }
  if (::close(fd) != 0) return Fail(error, "cannot write " + path + ": " + ErrnoText(errno));
  return true;
}

std::optional<std::string> FileSystem::KeepAside(const std::string& path, std::string* why) {
  constexpr int kMaxCopies = 99;  // a file damaged this often is not worth more of the disk
  for (int n = 1; n <= kMaxCopies; ++n) {
    const std::string copy = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    struct stat info {};
    if (::lstat(copy.c_str(), &info) == 0) continue;
    if (::link(path.c_str(), copy.c_str()) == 0) {
      StorageSync::Flush();
      return copy;
    }
    // A folder, or a file system without hard links: the thing itself moves.
    if (::rename(path.c_str(), copy.c_str()) == 0) {
      StorageSync::Flush();
      return copy;
    }
    if (why) *why = "cannot keep " + path + " as " + copy + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  if (why) *why = path + " already has " + std::to_string(kMaxCopies) + " damaged copies";
  return std::nullopt;
}

int FileSystem::RemoveStaleTemporaries(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return 0;
  int removed = 0;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    pid_t owner = TemporaryOwner(entry->d_name);
    // Files of this process are skipped because another thread may be in the middle of a save.
    if (owner == 0 || owner == self || ProcessIsAlive(owner)) continue;
    std::string path = directory + "/" + entry->d_name;
    struct stat info {};
    // lstat() does not follow links, so a symbolic link with a matching name is left alone.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace engine
