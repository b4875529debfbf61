#pragma once
// One analytics record as the game reported it: a named event and its fields
// in the order they are written, and its JSON line form; a plain value the
// sinks keep in their in-memory history. The game names its own events.
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<bool, int, float, std::string>;

struct AnalyticsField {
  std::string name;
  AnalyticsValue value;

  friend bool operator==(const AnalyticsField&, const AnalyticsField&) = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsField> fields;

  // {"event":"<name>", then each field in order}; a float that is not finite
  // is written as null, and a float is written as its shortest decimal (9.1,
  // not 9.100000381469727).
  std::string ToJsonLine() const;

  friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
  friend void PrintTo(const AnalyticsEvent& event, std::ostream* out);
};

}  // namespace engine
