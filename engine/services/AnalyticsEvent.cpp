#include "engine/services/AnalyticsEvent.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The float's shortest decimal form, widened: 9.1f is written as 9.1, not as
// the 9.100000381469727 a plain float-to-double cast would print.
double ShortestDouble(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  if (ec != std::errc()) return static_cast<double>(value);
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace

std::string AnalyticsEvent::ToJsonLine() const {
  // ordered_json keeps the fields in the order the analytics backend reads them.
  nlohmann::ordered_json line;
  if (kind == Kind::LevelStarted) {
    line["event"] = "level_started";
  } else {
    line["event"] = "level_finished";
    line["completed"] = completed;
    if (std::isfinite(score)) {
      line["score"] = ShortestDouble(score);
    } else {
      line["score"] = nullptr;
    }
  }
  line["level"] = level;
  return line.dump();
}

}  // namespace engine
