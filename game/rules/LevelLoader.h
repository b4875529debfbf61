#pragma once
// Reads level files into LevelDefinitions. Stateless; every error is kept with
// its file, line and column, and a level with any error is not built at all.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/LevelDefinition.h"

namespace game {

struct LevelError {
  std::string file;
  int line = 0;    // 1-based
  int column = 0;  // 1-based
  std::string message;

  // "file:line:col: message", control bytes from the file shown as \xNN so
  // a level cannot send escape codes to the terminal that prints it.
  std::string ToString() const;
  // Text from a level file made safe to print the same way.
  static std::string Printable(std::string_view text);
};

struct LevelLoadResult {
  std::optional<LevelDefinition> level;  // set only when errors is empty
  std::vector<LevelError> errors;
};

class LevelLoader {
 public:
  // Largest weight a level may author; the spread adds to it, so leave headroom.
  static constexpr std::int32_t kMaxAuthoredWeight = 1'000'000;
  // The largest grid a level may have, holes included: far beyond what a
  // phone shows (LevelChecks warns past 7x9) and the 200x200 boards of the
  // benchmarks, small enough that the game builds it in tens of megabytes.
  static constexpr int kMaxColumns = 256;
  static constexpr int kMaxRows = 256;
  // Shipped level files are a few hundred bytes; the largest grid fits in this.
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

  static LevelLoadResult Parse(std::string_view text, std::string_view fileName);
  // Only a regular file (or a link to one) of at most kMaxFileBytes is read.
  static LevelLoadResult LoadFile(const std::filesystem::path& path);
};

}  // namespace game
