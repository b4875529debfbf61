#pragma once
// The engine log: plain-text lines to stderr and, once a data directory is
// known, to a log file there that rotates at kMaxFileBytes (one old file is
// kept as "log.txt.1"). Control bytes in a line are escaped. Tests read back
// the lines written since the last ClearHistory() to check what the game reported.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(Level level, std::string_view line);

  // Also append every line to this file (created if missing). False when the
  // file cannot be opened; the log says so once and then stays on stderr
  // alone, as it does if a later write to the file fails.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Silences stderr (tests keep their output readable); the history still records.
  static void SetQuiet(bool quiet);
  // Info lines are for the log file; stderr shows them only when verbose.
  // Warnings and errors always reach stderr (unless quiet).
  static void SetVerbose(bool verbose);

  static const std::vector<std::string>& History();
  static void ClearHistory();
  static bool Contains(std::string_view fragment);
};

}  // namespace engine
