#include "game/core/LevelAssetConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// A value as written, short enough for one log line.
std::string Shown(const nlohmann::json& j) { return engine::JsonText::Quote(j); }

// Takes one finite number from -16 to 16, checked as a double before it is narrowed to float.
// Curve points go through here too, so their times and values obey the same limit.
bool Component(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::abs(v) > LevelAssetConfig::kMaxColourComponent) return false;
  out = static_cast<float>(v);
  return true;
}

// A colour written "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a].
bool ParseColour(const nlohmann::json& j, glm::vec4& out) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (size_t i = 0; i < j.size(); ++i)
      if (!Component(j[i], out[static_cast<int>(i)])) return false;
    if (j.size() == 3) out.a = 1.0f;
    return true;
  }
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  unsigned long v = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return false;
    v = v << 4 | static_cast<unsigned long>(digit);
  }
  if (s.size() == 7) v = (v << 8) | 0xff;
  out = {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
  return true;
}

std::vector<glm::vec4> Colours(const nlohmann::json& j, const char* key, const std::string& path) {
  std::vector<glm::vec4> out;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) {
    engine::Log::Warning(path + ": '" + key + "' is missing or not a list");
    return out;
  }
  for (const auto& c : *it) {
    glm::vec4 v(1.0f);
    if (ParseColour(c, v))
      out.push_back(v);
    else
      engine::Log::Warning(path + ": '" + key + "' holds a colour that cannot be read: " + Shown(c));
  }
  return out;
}

engine::Curve CurveOf(const nlohmann::json& j, const char* key, const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) return {};
  std::vector<glm::vec2> points;
  bool readable = it->is_array();
  if (readable) {
    for (const auto& p : *it) {
      glm::vec2 point;
      if (!p.is_array() || p.size() != 2 || !Component(p[0], point.x) || !Component(p[1], point.y)) {
        readable = false;
        break;
      }
      points.push_back(point);
    }
  }
  if (!readable || points.size() < 2) {
    engine::Log::Warning(path + ": '" + key +
                         "' must list at least two [time, value] points; using the default easing");
    return {};
  }
  return engine::Curve::FromPoints(points);
}

// A file name: a non-empty string, or the default with a warning.
std::string FileName(const nlohmann::json& j, const char* key, const std::string& fallback, const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_string() && !it->get_ref<const std::string&>().empty()) return it->get<std::string>();
  engine::Log::Warning(path + ": '" + key + "' must be a file name, not " + Shown(*it) + "; using " + fallback);
  return fallback;
}

// A whole number in [low, high], or the fallback with a warning.
int Integer(const nlohmann::json& j, const char* key, int fallback, int low, int high, const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    if (v >= low && v <= high) return static_cast<int>(v);
  }
  engine::Log::Warning(path + ": '" + key + "' must be a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high) + ", not " + Shown(*it) + "; using " + std::to_string(fallback));
  return fallback;
}

}  // namespace

LevelAssetConfig LevelAssetConfig::Read(std::string_view text, const std::string& path) {
  LevelAssetConfig c;
  std::string why;
  nlohmann::json j = engine::JsonText::Parse(text, &why);
  if (j.is_discarded() || !j.is_object()) {
    const std::string detail = why.empty() ? "" : " (" + why + ")";
    engine::Log::Error(path + ": not a JSON object" + detail + "; using built-in defaults");
    j = nlohmann::json::object();
  }
  c.beveledBoxMats = Colours(j, "beveledBoxMats", path);
  c.beveledBoxAfterFinishMats = Colours(j, "beveledBoxAfterFinishMats", path);
  if (c.beveledBoxMats.size() < kCubeColours) engine::Log::Warning(path + ": fewer than 8 cube colours");
  while (c.beveledBoxMats.size() < kCubeColours) c.beveledBoxMats.push_back(glm::vec4(1.0f));
  while (c.beveledBoxAfterFinishMats.size() < kFinishColours) c.beveledBoxAfterFinishMats.push_back(glm::vec4(1.5f));
  c.cubeAtlas = FileName(j, "cubeAtlas", c.cubeAtlas, path);
  c.guideLine = FileName(j, "guideLine", c.guideLine, path);
  if (auto it = j.find("themeTexture"); it != j.end() && it->is_array()) {
    for (const auto& t : *it) {
      if (t.is_string() && !t.get_ref<const std::string&>().empty())
        c.themeTextures.push_back(t.get<std::string>());
      else
        engine::Log::Warning(path + ": 'themeTexture' holds " + Shown(t) + ", not a file name; skipped");
    }
  } else if (it != j.end()) {
    engine::Log::Warning(path + ": 'themeTexture' must be a list of file names");
  }
  c.levelList = FileName(j, "levelList", c.levelList, path);
  c.cashSendCurve = CurveOf(j, "cashSendCurve", path);
  c.slowMotionCurve = CurveOf(j, "slowMotionCurve", path);
  c.hintPrice = Integer(j, "hintPrice", kDefaultHintPrice, 0, kMaxHintPrice, path);
  return c;
}

}  // namespace game
