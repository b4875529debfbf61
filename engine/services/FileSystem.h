#pragma once
// Whole-file reads and crash-safe whole-file writes on the POSIX file API (the
// Linux, Android and web backend: on the web a replace ends with a flush of
// the save folder to IndexedDB); stateless, callers own the paths and the data.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
 public:
  // The file's bytes, or nullopt when it is missing, a directory or unreadable.
  static std::optional<std::string> ReadWholeFile(const std::string& path);
  // True when path names a regular file (or a link to one).
  static bool FileExists(const std::string& path);

  // Replaces path with content so that a crash leaves either the old file or
  // the new one, never a torn mix: a temporary file in the same directory is
  // written, flushed, fsynced and renamed over path, then the directory is
  // fsynced. On false, error (if given) says why; a failure before the rename
  // leaves the previous file untouched and removes the temporary file. The
  // one failure after the rename is a failed directory sync: the new content
  // is in place but might not survive a power loss, and the error says so.
  static bool AtomicReplace(const std::string& path, std::string_view content,
                            std::string* error = nullptr);

  // The directory part of path ("." when it has none).
  static std::string ParentDirectory(const std::string& path);
};

}  // namespace engine
