#pragma once
// JSON read from outside the program (data files, saves, atlases): parsed
// with a bound on how deeply it nests, and quoted in messages without
// walking the whole value. nlohmann's parser is iterative, but dump(),
// copies and most of what reads a document recurse, so a file of nested
// brackets well under any size limit would otherwise overflow the stack.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
 public:
  // Far deeper than anything the game writes (3 or 4 levels).
  static constexpr int kMaxDepth = 64;
  // The longest quote a message carries before "...".
  static constexpr std::size_t kQuoteChars = 60;

  // The document in `text`, or a discarded value (is_discarded()) when it is
  // not JSON or nests deeper than `maxDepth`; `why` then says which.
  static nlohmann::json Parse(std::string_view text, std::string* why = nullptr, int maxDepth = kMaxDepth);
  // Whether `text` opens more than `maxDepth` arrays or objects at once.
  static bool TooDeep(std::string_view text, int maxDepth = kMaxDepth);
  // At most `maxChars` of the value written as JSON, then "...". Works with
  // an explicit stack, so any depth is safe.
  static std::string Quote(const nlohmann::json& value, std::size_t maxChars = kQuoteChars);
};

}  // namespace engine
