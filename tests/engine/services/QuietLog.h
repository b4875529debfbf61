#pragma once
// A test fixture that silences the engine log and starts each test with an
// empty history, so a test can count the lines the code under test wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace services_test {

// Every log line since the last ClearHistory that mentions fragment.
inline std::vector<std::string> LogLinesWith(const std::string& fragment) {
  std::vector<std::string> lines;
  for (const std::string& line : engine::Log::History())
    if (line.find(fragment) != std::string::npos) lines.push_back(line);
  return lines;
}

// Quiet log with empty history for each test.
class QuietLog : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearHistory();
  }
};

}  // namespace services_test
