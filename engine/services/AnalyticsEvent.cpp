#include "engine/services/AnalyticsEvent.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The float's shortest decimal form, widened: 9.1f is written as 9.1, not as
// the 9.100000381469727 a plain float-to-double cast would print.
// Found by printing ever more digits until the text reads back as the same
// float (nine always do), not with to_chars: the web's libc++ has no float one.
double ShortestDouble(float value) {
  constexpr int kFloatRoundTripDigits = 9;
  char text[32];
  for (int digits = 1; digits <= kFloatRoundTripDigits; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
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
