#pragma once
// Reads level files into LevelDefinitions. Stateless; every error is kept with
// its file, line and column, and a level with any error is not built at all.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/rules/LevelDefinition.h"

namespace game {

struct LevelError {
  std::string file;
  int line = 0;    // 1-based
  int column = 0;  // 1-based
  std::string message;

  // "file:line:col: message"
  std::string ToString() const;
};

struct LevelLoadResult {
  std::optional<LevelDefinition> level;  // set only when errors is empty
  std::vector<LevelError> errors;
};

class LevelLoader {
 public:
  // Largest weight a level may author; the spread adds to it, so leave headroom.
  static constexpr std::int32_t kMaxAuthoredWeight = 1'000'000;

  static LevelLoadResult Parse(std::string_view text, std::string_view fileName);
  static LevelLoadResult LoadFile(const std::filesystem::path& path);
};

}  // namespace game
