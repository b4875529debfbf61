#pragma once
// Whole-file reads and crash-safe whole-file writes on the POSIX file API (the
// Linux, Android and web backend: on the web a replace ends with a flush of
// the save folder to IndexedDB); stateless apart from a test hook that can
// make the write path fail, callers own the paths and the data.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
 public:
  // The largest text file the game reads from outside (configuration, level
  // files, the level list, inventories). The shipped ones are a few kilobytes.
  static constexpr std::size_t kMaxTextFileBytes = 1 << 20;

  // The file's bytes, or nullopt. Only regular files (or links to one) of at
  // most maxBytes are read, so a link to /dev/zero or a FIFO cannot hang the
  // game. On nullopt, why (if given) says what was wrong; it stays empty when
  // the file simply does not exist.
  static std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxTextFileBytes,
                                                  std::string* why = nullptr);
  // True when path names a regular file (or a link to one).
  static bool FileExists(const std::string& path);

  // Replaces path with content so that a crash leaves either the old file or
  // the new one, never a torn mix: a temporary file in the same directory is
  // written, flushed, fsynced and renamed over path, then the directory is
  // fsynced. On false, error (if given) says why; a failure before the rename
  // leaves the previous file untouched and removes the temporary file. The
  // one failure after the rename is a failed directory sync: the new content
  // is in place but might not survive a power loss, and the error says so.
  static bool AtomicReplace(const std::string& path, std::string_view content, std::string* error = nullptr);
  // Creates or truncates path and writes content, for outputs that are not
  // saves (reports, screenshots); true only when every byte reached the file
  // and it closed cleanly, so /dev/full or a full disk is reported.
  static bool WriteWholeFile(const std::string& path, std::string_view content, std::string* error = nullptr);

  // Keeps a file that cannot be used under "path.damaged" (a later one under
  // ".damaged.2", ".damaged.3", ...; an earlier copy is never replaced) with
  // its bytes exactly as they are, whatever its size or kind. A regular file
  // stays at path too (a hard link), so a crash before its replacement is
  // written loses nothing. Returns the copy's name, or nullopt with why.
  static std::optional<std::string> KeepAside(const std::string& path, std::string* why = nullptr);

  // Removes the temporary files AtomicReplace leaves in directory when its
  // process is killed mid-save ("name.tmp.PID.N" whose process is gone).
  // Returns how many were removed.
  static int RemoveStaleTemporaries(const std::string& directory);

  // The directory part of path ("." when it has none).
  static std::string ParentDirectory(const std::string& path);

  // The steps of a write that can fail; a test hook sees each one first.
  enum class Step { Create, Write, Sync, Close, Rename, SyncDirectory };
  // hook returns an errno value to make that step fail as the OS would, or 0
  // to let it run. An empty hook (the default) removes it. Tests only.
  using FaultHook = std::function<int(Step step, const std::string& path)>;
  static void SetFaultHook(FaultHook hook);
};

}  // namespace engine
