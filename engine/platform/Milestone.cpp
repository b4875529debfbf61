#include "engine/platform/Milestone.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// JavaScript, not C++: the layout is the page's.
// clang-format off
EM_JS(void, cubeflood_mark, (const char* name), { performance.mark(UTF8ToString(name)); });
// clang-format on
#endif

namespace engine {

bool Milestone::Wanted() {
#ifdef __EMSCRIPTEN__
  return true;  // a mark costs nothing the page would notice
#else
  // Read once, on the first call; later environment changes go unnoticed.
  static const bool wanted = std::getenv(kReportEnv) != nullptr;
  return wanted;
#endif
}

void Milestone::Report(std::string_view line) {
  if (!Wanted()) return;
#ifdef __EMSCRIPTEN__
  // Copied because a string_view need not end in a null.
  cubeflood_mark(std::string(line).c_str());
#else
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
#endif
}

}  // namespace engine
