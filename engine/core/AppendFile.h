#pragma once
// A text file that lines are appended to and that rotates at a size limit:
// the full file becomes "path.1" (replacing the older one) and a new file is
// started, so at most two files of about maxBytes each are kept. Owns its
// open file; not thread-safe (callers lock).
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile() { Close(); }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens path for appending (created when missing), rotating first when it
  // is already full. False, with the reason in why, when it cannot be opened.
  bool Open(const std::string& path, std::size_t maxBytes, std::string* why);
  // Appends text and flushes it; false (why set) when it did not reach the file.
  bool Append(std::string_view text, std::string* why);
  void Close();

  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  // The name the previous file is kept under.
  static std::string RotatedPath(const std::string& path) { return path + ".1"; }

 private:
  bool Rotate(std::string* why);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::size_t size_ = 0;
  std::size_t maxBytes_ = 0;
};

}  // namespace engine
