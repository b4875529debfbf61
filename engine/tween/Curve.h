#pragma once
// An authored keyframe curve (time, value, in and out tangents per key),
// evaluated piecewise with cubic Hermite segments the way engine animation
// curves are. Holds its keys by value; copying a curve copies them.
#include <glm/vec2.hpp>
#include <initializer_list>
#include <span>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  // Keys through the given (time, value) points with smooth automatic
  // tangents: the slope between the neighbours inside, the one-sided slope at
  // either end (so two points make a straight line).
  static Curve FromPoints(std::span<const glm::vec2> points);
  static Curve FromPoints(std::initializer_list<glm::vec2> points) {
    return FromPoints(std::span<const glm::vec2>(points.begin(), points.size()));
  }

  // Keeps the keys in time order.
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

  // Value at `time`; before the first key and after the last the curve holds
  // the end values. An empty curve is 0 everywhere.
  float Evaluate(float time) const;
  // Treats the curve as an easing: t in 0..1 spans the first key's time to the last's.
  float EvaluateNormalised(float t) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
