#include "engine/tween/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // A key with a non-finite time has no place on the curve.
  std::erase_if(keys_, [](const Keyframe& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
  // Stable, so keys sharing a time keep their given order; AddKey likewise inserts after its
  // equals.
  std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

Curve Curve::FromPoints(std::span<const glm::vec2> points) {
  std::vector<glm::vec2> sorted(points.begin(), points.end());
  std::erase_if(sorted, [](const glm::vec2& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
  std::stable_sort(sorted.begin(), sorted.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
  // Points with equal x give slope 0 instead of dividing by zero.
  auto slope = [](const glm::vec2& a, const glm::vec2& b) {
    float dt = b.x - a.x;
    return dt > 0.0f ? (b.y - a.y) / dt : 0.0f;
  };
  std::vector<Keyframe> keys;
  keys.reserve(sorted.size());
  const size_t n = sorted.size();
  // For (0,0), (1,2), (3,3) the tangents are 2, 1 and 0.5.
  for (size_t i = 0; i < n; ++i) {
    float tangent = 0.0f;
    if (n >= 2) {
      if (i == 0)
        tangent = slope(sorted[0], sorted[1]);
      else if (i == n - 1)
        tangent = slope(sorted[n - 2], sorted[n - 1]);
      else
        tangent = slope(sorted[i - 1], sorted[i + 1]);
    }
    keys.push_back({sorted[i].x, sorted[i].y, tangent, tangent});
  }
  Curve curve;
  curve.keys_ = std::move(keys);
  return curve;
}

void Curve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time) || !std::isfinite(key.value)) return;
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey);
  keys_.insert(at, key);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float span = k1.time - k0.time;
  if (span <= 0.0f) return k1.value;
  float u = (time - k0.time) / span;
  float u2 = u * u;
  float u3 = u2 * u;
  float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
  float h10 = u3 - 2.0f * u2 + u;
  float h01 = -2.0f * u3 + 3.0f * u2;
  float h11 = u3 - u2;
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

// An empty curve returns t itself, acting as a linear ease, unlike Evaluate's 0.
float Curve::EvaluateNormalised(float t) const {
  if (keys_.empty()) return t;
  float first = keys_.front().time;
  float last = keys_.back().time;
  return Evaluate(first + (last - first) * t);
}

}  // namespace engine
