#include "tools/texgen/Sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace texgen::sdf {

float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
  // Folds the point into one quadrant and measures from the corner arc's centre. For half-size 60
  // and radius 10 the middle gives q = -50 and a distance of -60. The radius must not exceed the
  // smaller half-size.
  const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
  const glm::vec2 pa = p - a;
  const glm::vec2 ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // Position along the segment, clamped so the ends become round caps. A zero-length segment acts
  // as a circle.
  const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h) - radius;
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  // Fewer than three corners enclose nothing, so every point counts as far outside.
  if (v.size() < 3) return 1e9f;
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const glm::vec2 e = v[j] - v[i];
    const glm::vec2 w = p - v[i];
    // Nearest point on this edge, compared by squared length so one square root at the end is
    // enough. Neighbouring corners must differ, or this divides by zero.
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Each edge that crosses the horizontal line through p on one side of it flips the sign. Using
    // >= at one end and < at the other counts a shared corner once, and either winding works.
    const bool c0 = p.y >= v[i].y;
    const bool c1 = p.y < v[j].y;
    const bool c2 = e.x * w.y > e.y * w.x;
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
  }
  return s * std::sqrt(d);
}

float Star(glm::vec2 p, glm::vec2 centre, float radius, int points, float innerRatio) {
  // Fold into one tip's half-sector, then measure against its two edges.
  const float sector = 2.0f * std::numbers::pi_v<float> / static_cast<float>(points);
  glm::vec2 q = p - centre;
  float angle = std::atan2(q.x, -q.y);  // 0 at the upward tip
  // The 100 extra sectors keep fmod's input positive. With five points a sector is 72 degrees, so
  // 80 degrees folds to 8.
  angle = std::fmod(angle + sector * 0.5f + 100.0f * sector, sector) - sector * 0.5f;
  angle = std::fabs(angle);
  const float len = glm::length(q);
  q = glm::vec2(len * std::sin(angle), -len * std::cos(angle));
  const glm::vec2 tip(0.0f, -radius);
  const float half = sector * 0.5f;
  const glm::vec2 valley(innerRatio * radius * std::sin(half), -innerRatio * radius * std::cos(half));
  const glm::vec2 e = valley - tip;
  const glm::vec2 w = q - tip;
  const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
  const float dist = glm::length(b);
  const float side = e.x * w.y - e.y * w.x;  // which side of the tip-valley edge
  return side > 0.0f ? -dist : dist;
}

float Arc(glm::vec2 p, glm::vec2 centre, float radius, float a0, float a1, float halfThickness) {
  const glm::vec2 q = p - centre;
  const float twoPi = 2.0f * std::numbers::pi_v<float>;
  // Whole turns are added before fmod so an arc may pass through zero: 350 to 10 degrees gives a
  // span of 20.
  float span = std::fmod(a1 - a0 + 2.0f * twoPi, twoPi);
  float angle = std::fmod(std::atan2(q.y, q.x) - a0 + 2.0f * twoPi, twoPi);
  if (angle <= span) return std::fabs(glm::length(q) - radius) - halfThickness;
  // Beyond the span the nearer end point decides, which gives the arc round caps.
  const glm::vec2 e0 = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
  const glm::vec2 e1 = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - halfThickness;
}

float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
  const glm::vec2 q = (p - centre) / radii;
  // The sign is exact but the distance is an estimate unless the radii match: with radii 30 and
  // 14, a point 30 pixels past the long end reads 14.
  return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

float SmoothUnion(float a, float b, float k) {
  // k is the blend width and must be above zero. Where a equals b, h is 0.5 and the result dips k
  // / 4 below both.
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

glm::vec2 Rotate(glm::vec2 p, glm::vec2 centre, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const glm::vec2 q = p - centre;
  return centre + glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y);
}

glm::vec2 Gradient(const Shape& shape, glm::vec2 p) {
  constexpr float kStep = 0.5f;
  const glm::vec2 g(shape(p + glm::vec2(kStep, 0)) - shape(p - glm::vec2(kStep, 0)),
                    shape(p + glm::vec2(0, kStep)) - shape(p - glm::vec2(0, kStep)));
  const float len = glm::length(g);
  // Where the slopes cancel, as at a shape's centre, a fixed upward vector avoids dividing by
  // zero.
  return len > 1e-6f ? g / len : glm::vec2(0.0f, -1.0f);
}

}  // namespace texgen::sdf
