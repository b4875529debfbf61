/*
 * Keeps a running byte count beside the open stream, so the size limit is checked without asking
 * the file system on every write. Open seeds the count from the file on disk, Append adds to it
 * after a successful flush, and Rotate sets it back to zero.
 */
#include "engine/core/AppendFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string ErrnoOr(const char* fallback) { return errno ? std::strerror(errno) : fallback; }

}  // namespace

bool AppendFile::Open(const std::string& path, std::size_t maxBytes, std::string* why) {
  Close();
  path_ = path;
  maxBytes_ = maxBytes;
  struct stat info {};
  size_ = ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
  if (size_ >= maxBytes_) return Rotate(why);
  // Cleared because the stat above sets errno when the file is missing, and ErrnoOr would report
  // that instead.
  errno = 0;
  file_ = std::fopen(path.c_str(), "a");
  if (!file_ && why) *why = ErrnoOr("cannot open");
  return file_ != nullptr;
}

bool AppendFile::Rotate(std::string* why) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // A failed rename leaves the full file in place; it is then started over
  // rather than left to grow without bound.
  std::rename(path_.c_str(), RotatedPath(path_).c_str());
  errno = 0;
  file_ = std::fopen(path_.c_str(), "w");
  size_ = 0;
  if (!file_ && why) *why = ErrnoOr("cannot open");
  return file_ != nullptr;
}

bool AppendFile::Append(std::string_view text, std::string* why) {
  if (!file_) {
    if (why) *why = "not open";
    return false;
  }
  // An empty file takes text of any length, so an oversized line is written whole. With a limit of
  // 100 and 90 bytes held, 10 more fit and 11 rotate.
  if (size_ > 0 && size_ + text.size() > maxBytes_ && !Rotate(why)) return false;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    if (why) *why = ErrnoOr("write failed");
    return false;
  }
  size_ += text.size();
  return true;
}

void AppendFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
