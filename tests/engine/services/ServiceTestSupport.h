#pragma once
// Scratch folders and write protection for the persistence tests. Write
// protection has to hold for root too (tests often run as root, where chmod
// stops nothing), so root gets the filesystem's immutable attribute instead.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace services_test {

namespace fs = std::filesystem;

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

// A fresh folder under the test temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = (fs::path(testing::TempDir()) /
             ("cubeflood_services_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                .string();
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// Makes a file or folder refuse writes for as long as it lives. Ok() is false
// when this system offers no way to do that (the caller then skips).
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

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every log line since the last ClearHistory that mentions fragment.
inline std::vector<std::string> LogLinesWith(const std::string& fragment) {
  std::vector<std::string> lines;
  for (const std::string& line : engine::Log::History())
    if (line.find(fragment) != std::string::npos) lines.push_back(line);
  return lines;
}

// Quiet log with empty history for each test.
class QuietLog : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearHistory();
  }
};

}  // namespace services_test
