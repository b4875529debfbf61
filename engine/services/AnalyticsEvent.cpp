#include "engine/services/AnalyticsEvent.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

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

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
  if (const float* f = std::get_if<float>(&value)) {
    if (!std::isfinite(*f)) return nullptr;
    return ShortestDouble(*f);
  }
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

std::string AnalyticsEvent::ToJsonLine() const {
  // ordered_json keeps the fields in the order the analytics backend reads them.
  nlohmann::ordered_json line;
  line["event"] = name;
  for (const AnalyticsField& field : fields) line[field.name] = ToJson(field.value);
  // Names and text come from the game; a stray byte must not end the run.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void PrintTo(const AnalyticsEvent& event, std::ostream* out) { *out << event.ToJsonLine(); }

}  // namespace engine
