#pragma once
// Signed-distance primitives in pixel units (negative inside) that every
// painter builds its shapes from. Stateless free functions.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace texgen {

using Shape = std::function<float(glm::vec2)>;

namespace sdf {

float Circle(glm::vec2 p, glm::vec2 centre, float radius);
// Axis-aligned box with rounded corners; halfSize includes the rounding.
float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius);
// Capsule around the segment a-b.
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
// Closed polygon, any winding; subtract a radius afterwards for rounded corners.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& points);
// Regular star with `points` tips; innerRatio is inner/outer radius. The first
// tip points up (towards -y in image space).
float Star(glm::vec2 p, glm::vec2 centre, float radius, int points, float innerRatio);
// Thick circular arc with round caps, from angle a0 to a1 (radians, image
// space: 0 = +x, increasing clockwise on screen because y points down).
float Arc(glm::vec2 p, glm::vec2 centre, float radius, float a0, float a1, float halfThickness);
// Approximate ellipse distance, good enough for soft highlights.
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);

inline float Union(float a, float b) { return a < b ? a : b; }
inline float Intersect(float a, float b) { return a > b ? a : b; }
inline float Subtract(float a, float b) { return a > -b ? a : -b; }
float SmoothUnion(float a, float b, float k);

// Rotates p about centre by angle radians (clockwise on screen).
glm::vec2 Rotate(glm::vec2 p, glm::vec2 centre, float angle);
// Numerical gradient of a shape, normalised; used for bevel lighting.
glm::vec2 Gradient(const Shape& shape, glm::vec2 p);

}  // namespace sdf
}  // namespace texgen
