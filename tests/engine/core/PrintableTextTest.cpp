#include "engine/core/PrintableText.h"

#include <gtest/gtest.h>

TEST(PrintableText, EscapesWhatATerminalWouldObey) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"unknown key 'moves'", "unknown key 'moves'"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"two\nlines\r", "two\\x0alines\\x0d"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"del\x7f", "del\\x7f"},
      {"Seviye \xc3\xa7\xc4\x9f \xe2\x80\xa6", "Seviye \xc3\xa7\xc4\x9f \xe2\x80\xa6"},  // UTF-8 stays
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\xc2\\x9b31m"},  // C1 CSI
      {"lone \x9b and cut \xe2\x80", "lone \\x9b and cut \\xe2\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::PrintableText::Of(c.in), c.out) << c.out;
}
