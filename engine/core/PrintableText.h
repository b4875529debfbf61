#pragma once
// Text from files and the command line made safe to print: control bytes and
// bytes that are not UTF-8 become \xNN, so a data file cannot send escape
// codes to the terminal or split a log line. Stateless.
#include <string>
#include <string_view>

namespace engine {

class PrintableText {
 public:
  static std::string Of(std::string_view text);
};

}  // namespace engine
