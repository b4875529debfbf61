#include "tools/texgen/CubeAtlas.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "tools/texgen/Palette.h"

namespace texgen {

namespace {

// Float copy for the painters. Inside CubeAtlas's own member functions the plain name kCell still
// means the integer class constant.
constexpr float kCell = static_cast<float>(CubeAtlas::kCell);
constexpr glm::vec2 kCentre(kCell * 0.5f, kCell * 0.5f);
// 64 - 4 = 60, so the face spans 4 to 124 in both directions.
constexpr float kFaceHalf = kCell * 0.5f - CubeAtlas::kMargin;
constexpr float kBevelWidth = 11.0f;
constexpr float kEdgeDarken = 0.2f;
constexpr float kHighlightDepth = 6.5f;
constexpr float kHighlightWidth = 2.6f;
constexpr float kHighlightBase = 0.08f;
constexpr float kHighlightTop = 0.3f;
constexpr float kRimWidth = 1.5f;
constexpr float kRimDarken = 0.12f;
constexpr float kTopLighten = 0.16f;
constexpr float kBottomDarken = 0.1f;
constexpr float kPatternInset = 17.0f;  // the skin pattern stays inside the bevel
constexpr float kPatternRadius = 10.0f;
// Points up and a little left, since y grows downwards. Unit length makes its dot product with a
// unit gradient a cosine.
const glm::vec2 kLight = glm::normalize(glm::vec2(-0.45f, -1.0f));

float FaceBox(glm::vec2 p) { return sdf::RoundBox(p, kCentre, glm::vec2(kFaceHalf), 10.0f); }

// The half-size is 64 - 17 = 47, so patterns may cover 17 to 111.
float PatternArea(glm::vec2 p) {
  return sdf::RoundBox(p, kCentre, glm::vec2(kCell * 0.5f - kPatternInset), kPatternRadius);
}

// Top-lit body whose border curves away like a rounded cube edge (darker),
// with a soft highlight line just inside it that catches the top-left light.
Rgba FaceBase(Rgba base, glm::vec2 p, float gradientScale) {
  // t runs from 0 at y = 4 to 1 at y = 124. With a scale of 1, y = 34 gives t = 0.25 and a
  // lightening of 0.16 * 0.5 = 0.08; at t = 0.5 both branches reach the base colour, so there is
  // no step.
  const float t = Clamp01((p.y - CubeAtlas::kMargin) / (kFaceHalf * 2.0f));
  // The centre keeps the exact palette colour so every skin matches the wheel.
  Rgba c = t < 0.5f ? Lighten(base, kTopLighten * gradientScale * (1.0f - 2.0f * t))
                    : Darken(base, kBottomDarken * gradientScale * (2.0f * t - 1.0f));
  // Positive inside the face. Margin pixels outside it have a negative depth and so get the full
  // edge darkening.
  const float depth = -FaceBox(p);
  if (depth < kBevelWidth) {
    const float edge = 1.0f - SmoothStep(0.0f, kBevelWidth, depth);
    c = Darken(c, kEdgeDarken * edge * edge);
    // The gradient points outwards, so edges turned to the light approach 1 and those turned away
    // clamp to 0, keeping just the base highlight. It samples FaceBox four times, which is why it
    // stays within the bevel branch.
    const float facing = Clamp01(glm::dot(sdf::Gradient(FaceBox, p), kLight));
    // A bell curve centred 6.5 pixels deep; 2.6 pixels to either side it has dropped to about 0.37
    // of its peak.
    const float ring = (depth - kHighlightDepth) / kHighlightWidth;
    c = Lighten(c, std::exp(-ring * ring) * (kHighlightBase + kHighlightTop * facing));
  }
  const float rim = 1.0f - SmoothStep(0.5f, kRimWidth + 0.5f, depth);
  return Darken(c, kRimDarken * rim);
}

// Wraps a pattern shape so it never leaves the area inside the bevel.
Shape Clipped(Shape pattern) {
  // The pattern is captured by copy because the returned lambda outlives this call's argument.
  return [pattern](glm::vec2 p) { return sdf::Intersect(pattern(p), PatternArea(p)); };
}

// Signed offset from the nearest multiple of period, so its absolute value is a distance to the
// nearest line: Repeat(30, 22) is 8.
float Repeat(float v, float period) { return v - period * std::round(v / period); }

void PaintStripes(Canvas& face, Rgba base) {
  constexpr float kPeriod = 22.0f;
  constexpr float kHalfWidth = 5.5f;
  face.Fill(Clipped([](glm::vec2 p) {
              return std::fabs(Repeat((p.x + p.y) * std::numbers::sqrt2_v<float> * 0.5f, kPeriod)) - kHalfWidth;
            }),
            WithAlpha(Lighten(base, 0.42f), 0.85f));
}

void PaintDots(Canvas& face, Rgba base) {
  // Rows of three and four alternate (a hex grid) so every dot sits whole
  // inside the area and the pattern stays symmetric.
  constexpr float kSpacing = 21.0f;
  constexpr float kRowSpacing = kSpacing * 0.866f;
  constexpr float kRadius = 6.5f;
  constexpr int kRows = 5;
  std::vector<glm::vec2> dots;
  for (int row = 0; row < kRows; ++row) {
    const int count = row % 2 == 0 ? 3 : 4;
    for (int i = 0; i < count; ++i) {
      dots.push_back(kCentre +
                     glm::vec2((i - (count - 1) * 0.5f) * kSpacing, (row - (kRows - 1) * 0.5f) * kRowSpacing));
    }
  }
  face.Fill(
      [dots](glm::vec2 p) {
        float best = 1e9f;
        for (glm::vec2 d : dots) best = std::min(best, glm::length(p - d));
        return best - kRadius;
      },
      Lighten(base, 0.45f));
}

void PaintChecker(Canvas& face, Rgba base) {
  constexpr float kSquares = 4.0f;
  const float origin = kPatternInset;
  // (128 - 34) / 4 gives squares of 23.5 pixels.
  const float cell = (kCell - 2.0f * kPatternInset) / kSquares;
  const auto checker = [origin, cell](glm::vec2 p) {
    const glm::vec2 q = (p - glm::vec2(origin)) / cell;
    const glm::vec2 f = q - glm::floor(q);
    // Distance to the nearest border of the square, scaled back to pixels so that anti-aliasing
    // stays one pixel wide. Even squares negate it to count as inside.
    const float edge = std::min(std::min(f.x, 1.0f - f.x), std::min(f.y, 1.0f - f.y)) * cell;
    const int parity = (static_cast<int>(std::floor(q.x)) + static_cast<int>(std::floor(q.y))) & 1;
    return parity == 0 ? -edge : edge;
  };
  face.Fill(Clipped(checker), WithAlpha(Lighten(base, 0.4f), 0.8f));
  // Negating the distance selects the odd squares, so both fills share the same borders.
  face.Fill(Clipped([checker](glm::vec2 p) { return -checker(p); }), WithAlpha(Darken(base, 0.12f), 0.6f));
}

void PaintJelly(Canvas& face, Rgba base) {
  // Deeper body, a big glossy highlight and a glow where light exits below.
  face.Fill([](glm::vec2 p) { return FaceBox(p) + kBevelWidth * 0.5f; },
            [base](glm::vec2 p, float) {
              const float t = Clamp01((p.y - 20.0f) / 90.0f);
              return WithAlpha(Darken(base, 0.14f * t), 0.55f * t);
            });
  face.Fill(
      [](glm::vec2 p) {
        return sdf::Ellipse(sdf::Rotate(p, glm::vec2(50.0f, 38.0f), 0.35f), glm::vec2(50.0f, 38.0f),
                            glm::vec2(30.0f, 14.0f));
      },
      [](glm::vec2 p, float) {
        const float t = Clamp01((p.y - 24.0f) / 30.0f);
        return WithAlpha(kWhite, 0.75f - 0.55f * t);
      });
  face.Fill([](glm::vec2 p) { return sdf::Circle(p, glm::vec2(88.0f, 30.0f), 5.0f); }, WithAlpha(kWhite, 0.8f));
  face.Shadow([](glm::vec2 p) { return sdf::Ellipse(p, glm::vec2(64.0f, 100.0f), glm::vec2(36.0f, 9.0f)); },
              glm::vec2(0.0f), 10.0f, WithAlpha(Lighten(base, 0.5f), 0.3f));
}

void PaintStars(Canvas& face, Rgba base) {
  const auto star = [](glm::vec2 centre, float radius) {
    return [centre, radius](glm::vec2 p) { return sdf::Star(p, centre, radius, 5, 0.5f) - radius * 0.08f; };
  };
  const Rgba light = Lighten(base, 0.6f);
  face.Shadow(star(glm::vec2(64.0f, 66.0f), 32.0f), glm::vec2(0.0f, 2.5f), 3.0f, WithAlpha(Darken(base, 0.45f), 0.35f));
  face.Fill(star(glm::vec2(64.0f, 66.0f), 32.0f), [light, base](glm::vec2 p, float) {
    return Mix(light, Lighten(base, 0.35f), Clamp01((p.y - 36.0f) / 60.0f));
  });
  const glm::vec2 small[] = {{31.0f, 31.0f}, {97.0f, 31.0f}, {31.0f, 97.0f}, {97.0f, 97.0f}};
  for (glm::vec2 c : small) face.Fill(star(c, 8.0f), WithAlpha(light, 0.85f));
}

void PaintZigZag(Canvas& face, Rgba base) {
  constexpr float kPeriodX = 16.0f;
  constexpr float kAmplitude = 8.0f;  // with kPeriodX the slope is 1, hence the 1/sqrt2
  constexpr float kPeriodY = 23.5f;
  constexpr float kHalfWidth = 4.5f;
  constexpr float kFirstBand = 33.0f;  // four whole bands fit inside the area
  face.Fill(Clipped([](glm::vec2 p) {
              const float fx = p.x / kPeriodX - std::floor(p.x / kPeriodX);
              // The wave is 8 at x = 0 and 0 at x = 8, so the first band's centre line moves
              // between y = 25 and y = 33.
              const float wave = std::fabs(fx - 0.5f) * 2.0f * kAmplitude;
              const float u = p.y - kFirstBand + wave;
              return (std::fabs(Repeat(u, kPeriodY)) - kHalfWidth) * std::numbers::sqrt2_v<float> * 0.5f;
            }),
            WithAlpha(Lighten(base, 0.45f), 0.9f));
}

void PaintGem(Canvas& face, Rgba base) {
  const float o0 = kPatternInset;
  const float o1 = kCell - kPatternInset;
  const float t0 = 42.0f;
  const float t1 = kCell - 42.0f;
  const glm::vec2 outer[] = {{o0, o0}, {o1, o0}, {o1, o1}, {o0, o1}};
  const glm::vec2 table[] = {{t0, t0}, {t1, t0}, {t1, t1}, {t0, t1}};
  const float shades[] = {0.38f, -0.12f, -0.24f, 0.16f};  // top, right, bottom, left
  for (int i = 0; i < 4; ++i) {
    const std::vector<glm::vec2> facet = {outer[i], outer[(i + 1) % 4], table[(i + 1) % 4], table[i]};
    const float s = shades[i];
    face.Fill(Clipped([facet](glm::vec2 p) { return sdf::Polygon(p, facet) - 0.5f; }),
              s > 0.0f ? Lighten(base, s) : Darken(base, -s));
  }
  const std::vector<glm::vec2> top(std::begin(table), std::end(table));
  face.Fill([top](glm::vec2 p) { return sdf::Polygon(p, top); },
            [base](glm::vec2 p, float) {
              return Mix(Lighten(base, 0.3f), Lighten(base, 0.06f), Clamp01((p.y - 42.0f) / 44.0f));
            });
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = outer[i];
    const glm::vec2 b = table[i];
    face.Fill([a, b](glm::vec2 p) { return sdf::Capsule(p, a, b, 0.7f); }, WithAlpha(kWhite, 0.35f));
  }
  // A four-point glint on the table's upper corner.
  face.Fill([](glm::vec2 p) { return sdf::Star(p, glm::vec2(52.0f, 52.0f), 9.0f, 4, 0.25f); },
            WithAlpha(kWhite, 0.85f));
}

}  // namespace

// The body must be shaded before the skin, as Shade paints every pixel. A skin outside 1..7 gives
// the plain face.
Canvas CubeAtlas::PaintFace(Rgba colour, int skin) {
  Canvas face(kCell, kCell);
  // Jelly gets a stronger gradient: 0.256 lighter at the top and 0.16 darker at the bottom.
  const float gradientScale = skin == 4 ? 1.6f : 1.0f;
  face.Shade([colour, gradientScale](glm::vec2 p) { return FaceBase(colour, p, gradientScale); });
  switch (skin) {
    case 1: PaintStripes(face, colour); break;
    case 2: PaintDots(face, colour); break;
    case 3: PaintChecker(face, colour); break;
    case 4: PaintJelly(face, colour); break;
    case 5: PaintStars(face, colour); break;
    case 6: PaintZigZag(face, colour); break;
    case 7: PaintGem(face, colour); break;
    default: break;  // 0: the plain face every opponent wears
  }
  return face;
}

Image CubeAtlas::Paint() {
  Image atlas(kSize, kSize);
  for (int skin = 0; skin < kSkinCount; ++skin) {
    for (int column = 0; column < kCubeColourCount; ++column) {
      Image cell = PaintFace(kCubeColours[column], skin).ToImage();
      // Done while the cell is still a separate image. The 120-pixel face is the source, and the
      // copies replace whatever was painted in the 4-pixel ring.
      cell.Extrude(kMargin, kMargin, kCell - 2 * kMargin, kCell - 2 * kMargin, kMargin);
      // Rows count from the bottom: skin 0 lands at y = 896 and skin 7 at y = 0.
      atlas.Blit(cell, column * kCell, kSize - (skin + 1) * kCell);
    }
  }
  return atlas;
}

}  // namespace texgen
