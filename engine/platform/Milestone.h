#pragma once
// Start-up moments announced to probes outside the process: on the desktop a
// line on stderr when CUBEFLOOD_REPORT_FIRST_PRESENT is set (bench's probes
// set it), on the web a performance mark of that name that the page's probe
// reads. Nothing is announced otherwise.
#include <string_view>

namespace engine {

class Milestone {
 public:
  static constexpr const char* kReportEnv = "CUBEFLOOD_REPORT_FIRST_PRESENT";
  static bool Wanted();
  static void Report(std::string_view line);
};

}  // namespace engine
