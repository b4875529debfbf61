#include "engine/core/JsonText.h"

#include <vector>

namespace engine {

bool JsonText::TooDeep(std::string_view text, int maxDepth) {
  // Brackets inside strings do not count; for any text the parser accepts
  // this depth is the document's, and text it refuses it refuses anyway.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

nlohmann::json JsonText::Parse(std::string_view text, std::string* why, int maxDepth) {
  if (TooDeep(text, maxDepth)) {
    if (why) *why = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() && why) *why = "not valid JSON";
  return j;
}

std::string JsonText::Quote(const nlohmann::json& value, std::size_t maxChars) {
  using json = nlohmann::json;
  // Replace keeps a multi-byte character cut in two from throwing.
  const auto dump = [](const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); };
  const auto scalar = [&](const json& v) {
    // A long string is cut before it is escaped.
    if (v.is_string() && v.get_ref<const std::string&>().size() > maxChars)
      return dump(json(v.get_ref<const std::string&>().substr(0, maxChars)));
    return dump(v);
  };
  struct Open {
    const json* container;
    json::const_iterator next;
  };
  std::string out;
  std::vector<Open> open;
  const json* v = &value;
  while (out.size() <= maxChars) {
    if (v) {
      if (v->is_structured()) {
        out += v->is_object() ? '{' : '[';
        open.push_back({v, v->cbegin()});
      } else {
        out += scalar(*v);
      }
      v = nullptr;
      continue;
    }
    if (open.empty()) break;
    Open& top = open.back();
    if (top.next == top.container->cend()) {
      out += top.container->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (top.next != top.container->cbegin()) out += ',';
    if (top.container->is_object()) out += dump(json(top.next.key())) + ':';
    v = &*top.next;
    ++top.next;
  }
  if (out.size() > maxChars) out = out.substr(0, maxChars) + "...";
  return out;
}

}  // namespace engine
