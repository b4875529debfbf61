#pragma once
// The lines of a small text file (a level list, a star table), each with the
// blanks and a Windows line end at either side trimmed.
#include <string_view>

namespace game {

class TextLines {
 public:
  static std::string_view Trim(std::string_view s);
  // Calls visit(line, number) for every line, numbered from 1.
  template <class F>
  static void ForEach(std::string_view text, F&& visit) {
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      visit(Trim(text.substr(start, end - start)), ++number);
      start = end + 1;
    }
  }
};

}  // namespace game
