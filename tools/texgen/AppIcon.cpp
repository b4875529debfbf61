#include "tools/texgen/AppIcon.h"

#include <vector>

#include "tools/texgen/Canvas.h"
#include "tools/texgen/Palette.h"

namespace texgen {
namespace {

constexpr Rgba kSkyTop = Bytes(160, 205, 250);
constexpr Rgba kSkyBottom = Bytes(110, 165, 235);
constexpr float kCornerShare = 0.22f;
// Lit from the top left, as the game's sun lights its cubes.
constexpr float kTopLighten = 0.35f;
constexpr float kLeftDarken = 0.05f;
constexpr float kRightDarken = 0.3f;

// An isometric cube standing on `base` (its lowest corner), `edge` pixels wide.
void PaintCube(Canvas& canvas, glm::vec2 base, float edge, Rgba colour) {
  const float h = edge * 0.5f;  // rise of a top edge in isometric view
  const glm::vec2 bottom = base, left = base + glm::vec2(-edge, -h), right = base + glm::vec2(edge, -h);
  const glm::vec2 up(0.0f, -edge * 1.1f);
  const glm::vec2 back = left + glm::vec2(edge, -h);
  const float round = edge * 0.06f;
  auto face = [&](std::vector<glm::vec2> points, Rgba c) {
    canvas.Fill([points, round](glm::vec2 p) { return sdf::Polygon(p, points) - round; }, c);
  };
  canvas.Shadow(
      [&](glm::vec2 p) {
        return sdf::Ellipse(p, bottom + glm::vec2(0, -h * 0.2f), {edge * 1.1f, h * 0.7f});
      },
      {0.0f, edge * 0.08f}, edge * 0.18f, WithAlpha(kShadow, 0.35f));
  face({left, bottom, bottom + up, left + up}, Darken(colour, kLeftDarken));
  face({bottom, right, right + up, bottom + up}, Darken(colour, kRightDarken));
  face({left + up, bottom + up, right + up, back + up}, Lighten(colour, kTopLighten));
}

}  // namespace

Image AppIcon::Paint(int size, bool maskable) {
  Canvas canvas(size, size);
  const float s = static_cast<float>(size);
  const glm::vec2 centre = canvas.Centre();
  Canvas sky(size, size);
  sky.Shade([s](glm::vec2 p) { return Mix(kSkyTop, kSkyBottom, p.y / s); });
  if (maskable) {
    canvas.Draw(sky, 0, 0);
  } else {
    const float corner = s * kCornerShare;
    canvas.Fill([&](glm::vec2 p) { return sdf::RoundBox(p, centre, centre, corner); },
                [&](glm::vec2 p, float) { return Mix(kSkyTop, kSkyBottom, p.y / s); });
  }
  // The cubes fill the circle a mask keeps, or most of the plain square.
  const float span = maskable ? s * kMaskableSafeShare : s * 0.92f;
  const float edge = span * 0.2f;
  const glm::vec2 floor = centre + glm::vec2(0.0f, span * 0.28f);
  PaintCube(canvas, floor + glm::vec2(-edge * 1.05f, -edge * 0.78f), edge, kCubeColours[1]);
  PaintCube(canvas, floor + glm::vec2(edge * 1.05f, -edge * 0.78f), edge, kCubeColours[2]);
  PaintCube(canvas, floor, edge, kCubeColours[0]);
  return canvas.ToImage();
}

}  // namespace texgen
