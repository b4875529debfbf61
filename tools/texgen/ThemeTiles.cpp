#include "tools/texgen/ThemeTiles.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>

#include "tools/texgen/Noise.h"
#include "tools/texgen/Palette.h"

namespace texgen {

namespace {

// Float copy for the shader arithmetic. Inside ThemeTiles members the unqualified name finds the
// class's integer constant instead.
constexpr float kSize = static_cast<float>(ThemeTiles::kSize);
constexpr glm::vec2 kCentre(kSize * 0.5f, kSize * 0.5f);
// The face therefore spans 4 to 252 in both directions.
constexpr float kGap = 4.0f;  // per side: neighbouring tiles show twice this
constexpr float kCornerRadius = 26.0f;
constexpr float kBevelWidth = 12.0f;
constexpr float kBevelLight = 0.22f;
constexpr float kBevelShade = 0.16f;
constexpr float kGapDarken = 0.32f;
constexpr float kGapShadow = 0.3f;
// Points towards the light, up and a little left, since y grows downwards. Distance gradients
// point outwards, so a top edge gives a dot product of about 0.89 and is lightened, while a bottom
// edge gives the negative and is darkened.
const glm::vec2 kLight = glm::normalize(glm::vec2(-0.5f, -1.0f));

float TileFace(glm::vec2 p) { return sdf::RoundBox(p, kCentre, glm::vec2(kSize * 0.5f - kGap), kCornerRadius); }

using Surface = std::function<Rgba(glm::vec2)>;

struct Theme {
  Rgba base;
  Surface surface;
};

// Soft vertical light so a flat tile still reads as lit from above.
Rgba Lit(Rgba c, glm::vec2 p, float amount) {
  // The middle row stays unchanged. With amount 0.08 the top row is lightened by 0.08, and the
  // bottom edge is darkened by 0.048.
  const float t = p.y / kSize;
  return t < 0.5f ? Lighten(c, amount * (0.5f - t) * 2.0f) : Darken(c, amount * 0.6f * (t - 0.5f) * 2.0f);
}

// Lets signed noise drive brightness directly: positive lightens, negative darkens.
Rgba Shift(Rgba c, float amount) { return amount > 0.0f ? Lighten(c, amount) : Darken(c, -amount); }

// Round anti-aliased flecks on a jittered grid; returns coverage and a 0..1 pick.
std::pair<float, float> Fleck(glm::vec2 p, float cell, float chance, float minRadius, float maxRadius, int seed) {
  // Looks at the point's own cell alone, so a fleck has to fit inside its cell. With cell 9 and
  // radius up to 1.1, the centre keeps 1.8 pixels from the cell edge and the soft disc ends by
  // 1.6. The call uses up five seeds, seed to seed + 4, so callers space theirs by ten to keep
  // layers unrelated.
  const int cx = static_cast<int>(std::floor(p.x / cell));
  const int cy = static_cast<int>(std::floor(p.y / cell));
  if (noise::Hash(cx, cy, seed) >= chance) return {0.0f, 0.0f};
  const glm::vec2 centre((cx + 0.2f + 0.6f * noise::Hash(cx, cy, seed + 1)) * cell,
                         (cy + 0.2f + 0.6f * noise::Hash(cx, cy, seed + 2)) * cell);
  const float radius = minRadius + (maxRadius - minRadius) * noise::Hash(cx, cy, seed + 3);
  return {Clamp01(0.5f - (glm::length(p - centre) - radius)), noise::Hash(cx, cy, seed + 4)};
}

Theme Calm() {
  const Rgba base = Bytes(196, 208, 226);
  return {base, [base](glm::vec2 p) {
            const float n = noise::Fbm(p / 90.0f, 4, 1);
            return Lit(Shift(base, 0.025f * n), p, 0.08f);
          }};
}

Theme Wood() {
  const Rgba base = Bytes(204, 166, 124);
  const Rgba dark = Bytes(176, 134, 94);
  return {base, [base, dark](glm::vec2 p) {
            // Bends the ring lines sideways; without it they would be straight stripes 21 pixels
            // apart.
            const float warp = noise::Fbm(glm::vec2(p.x / 110.0f, p.y / 45.0f), 4, 2) * 18.0f;
            const float rings = 0.5f + 0.5f * std::sin((p.y + warp) * 2.0f * std::numbers::pi_v<float> / 21.0f);
            const float streak = noise::Fbm(glm::vec2(p.x / 40.0f, p.y / 3.0f), 3, 3);
            // Cubing narrows the dark lines: a ring value of 0.5 mixes in about 7 percent of the
            // dark colour, while 1 mixes in 55 percent.
            Rgba c = Mix(base, dark, std::pow(rings, 3.0f) * 0.55f);
            c = Shift(c, streak * 0.05f);
            return Lit(c, p, 0.08f);
          }};
}

Theme Grass() {
  const Rgba base = Bytes(138, 186, 116);
  return {base, [base](glm::vec2 p) {
            const float patches = noise::Fbm(p / 55.0f, 4, 4);
            // Dividing x by less than y makes the noise features taller than wide, which reads as
            // upright blades.
            const float blades = noise::Fbm(glm::vec2(p.x / 2.5f, p.y / 9.0f), 2, 5);
            Rgba c = Shift(base, patches * 0.07f);
            c = Shift(c, std::max(blades, 0.0f) * 0.12f - std::max(-blades, 0.0f) * 0.06f);
            return Lit(c, p, 0.08f);
          }};
}

Theme Sand() {
  const Rgba base = Bytes(232, 212, 168);
  return {base, [base](glm::vec2 p) {
            const float warp = noise::Fbm(p / 70.0f, 3, 6) * 14.0f;
            // The ripples run slightly tilted, because x counts for 0.25 against 0.9 for y, and
            // repeat about every 32 pixels.
            const float ripple = std::sin((p.y * 0.9f + p.x * 0.25f + warp) * 2.0f * std::numbers::pi_v<float> / 30.0f);
            const float grain = noise::Fbm(p / 1.7f, 2, 7);
            Rgba c = Shift(base, ripple * 0.035f + grain * 0.04f);
            const auto [fleck, pick] = Fleck(p, 9.0f, 0.4f, 0.5f, 1.1f, 50);
            c = Mix(c, pick > 0.5f ? Lighten(c, 0.25f) : Darken(c, 0.12f), fleck * 0.7f);
            return Lit(c, p, 0.08f);
          }};
}

Theme Ice() {
  const Rgba base = Bytes(200, 228, 242);
  return {base, [base](glm::vec2 p) {
            const float diagonal = (p.x + p.y) / (2.0f * kSize);
            Rgba c = Mix(Lighten(base, 0.25f), Darken(base, 0.04f), diagonal);
            // Two glassy streaks across the face.
            const float u = (p.x - p.y) / std::numbers::sqrt2_v<float>;
            const float streak =
                std::exp(-std::pow((u + 40.0f) / 16.0f, 2.0f)) + 0.6f * std::exp(-std::pow((u + 4.0f) / 6.0f, 2.0f));
            c = Lighten(c, streak * 0.28f);
            const float crack = 1.0f - std::fabs(noise::Fbm(p / 70.0f, 3, 8));
            c = Lighten(c, std::pow(crack, 40.0f) * 0.4f);
            return Lit(c, p, 0.05f);
          }};
}

Theme Marble() {
  const Rgba base = Bytes(238, 236, 242);
  const Rgba vein = Bytes(168, 168, 194);
  return {base, [base, vein](glm::vec2 p) {
            const float warp = noise::Fbm(p / 110.0f, 4, 9) * 2.2f;
            // Veins lie where the sine crosses zero. Raising 1 - v to the 14th power keeps them
            // thin: v = 0.05 leaves about 0.49, v = 0.2 about 0.04.
            const float v = std::fabs(std::sin((p.x * 0.6f + p.y) / 46.0f + warp));
            const float fine = std::fabs(std::sin((p.x - p.y * 0.5f) / 30.0f + warp * 1.6f + 1.0f));
            Rgba c = Mix(base, vein, std::pow(1.0f - v, 14.0f) * 0.75f);
            c = Mix(c, vein, std::pow(1.0f - fine, 24.0f) * 0.35f);
            c = Shift(c, noise::Fbm(p / 60.0f, 3, 10) * 0.03f);
            return Lit(c, p, 0.05f);
          }};
}

Theme Stone() {
  const Rgba base = Bytes(166, 170, 180);
  const Rgba warm = Bytes(178, 174, 170);
  return {base, [base, warm](glm::vec2 p) {
            const float mottle = noise::Fbm(p / 40.0f, 5, 11);
            const float tone = noise::Fbm(p / 130.0f, 2, 13);
            Rgba c = Mix(base, warm, Clamp01(tone + 0.5f));
            c = Shift(c, mottle * 0.08f);
            const auto [fine, finePick] = Fleck(p, 7.0f, 0.5f, 0.6f, 1.4f, 30);
            c = Mix(c, finePick > 0.5f ? Lighten(c, 0.16f) : Darken(c, 0.14f), fine * 0.8f);
            const auto [big, bigPick] = Fleck(p, 23.0f, 0.35f, 1.5f, 2.6f, 40);
            c = Mix(c, bigPick > 0.6f ? Lighten(c, 0.2f) : Darken(c, 0.18f), big * 0.7f);
            return Lit(c, p, 0.08f);
          }};
}

Theme Candy() {
  const Rgba base = Bytes(246, 208, 226);
  return {base, [base](glm::vec2 p) {
            constexpr float kPeriod = 44.0f;
            const float u = (p.x + p.y) / std::numbers::sqrt2_v<float>;
            // Distance in pixels to the nearest stripe centre, from 0 to 22. Stripes are solid up
            // to 9 and gone at 10.5, so each is roughly 20 pixels wide.
            const float f = std::fabs(u / kPeriod - std::round(u / kPeriod)) * kPeriod;
            const float stripe = 1.0f - SmoothStep(9.0f, 10.5f, f);
            Rgba c = Lighten(base, stripe * 0.35f);
            // Sprinkles on a jittered grid.
            constexpr float kCell = 32.0f;
            const int cx = static_cast<int>(std::floor(p.x / kCell));
            const int cy = static_cast<int>(std::floor(p.y / kCell));
            // The centre stays at least 8 pixels from the cell edge and a sprinkle reaches 6.3 at
            // most with its soft rim, so neighbouring cells need no check.
            const glm::vec2 centre((cx + 0.25f + 0.5f * noise::Hash(cx, cy, 14)) * kCell,
                                   (cy + 0.25f + 0.5f * noise::Hash(cx, cy, 15)) * kCell);
            const float angle = noise::Hash(cx, cy, 16) * std::numbers::pi_v<float>;
            const glm::vec2 dir(std::cos(angle) * 4.0f, std::sin(angle) * 4.0f);
            const float d = sdf::Capsule(p, centre - dir, centre + dir, 1.8f);
            const Rgba sprinkles[] = {Bytes(160, 200, 245), Bytes(255, 240, 170), Bytes(190, 230, 200)};
            // The factor stays just under 3, so a hash of exactly 1 still gives index 2.
            const Rgba sprinkle = sprinkles[static_cast<int>(noise::Hash(cx, cy, 17) * 2.999f)];
            c = Mix(c, sprinkle, Clamp01(0.5f - d) * 0.9f);
            return Lit(c, p, 0.06f);
          }};
}

Theme Night() {
  const Rgba base = Bytes(44, 48, 92);
  return {base, [base](glm::vec2 p) {
            const float nebula = noise::Fbm(p / 80.0f, 5, 18);
            const float tint = noise::Fbm(p / 120.0f, 3, 19);
            Rgba c = Mix(base, Bytes(86, 64, 138), Clamp01(nebula * 0.8f + 0.3f) * 0.6f);
            // Clamping drops the negative half of the noise, leaving those areas without teal.
            c = Mix(c, Bytes(40, 92, 130), Clamp01(tint) * 0.5f);
            constexpr float kCell = 22.0f;
            const int cx = static_cast<int>(std::floor(p.x / kCell));
            const int cy = static_cast<int>(std::floor(p.y / kCell));
            if (noise::Hash(cx, cy, 20) < 0.55f) {
              const glm::vec2 star((cx + 0.15f + 0.7f * noise::Hash(cx, cy, 21)) * kCell,
                                   (cy + 0.15f + 0.7f * noise::Hash(cx, cy, 22)) * kCell);
              const float radius = 0.6f + 1.3f * noise::Hash(cx, cy, 23);
              const float d = glm::length(p - star) - radius;
              c = Mix(c, Bytes(250, 246, 220), Clamp01(0.5f - d) * 0.9f);
              // The max stops the glow from growing inside the disc, so it peaks at 0.12 times the
              // radius.
              c = Lighten(c, std::exp(-std::max(d, 0.0f) / 2.5f) * 0.12f * radius);
            }
            return Lit(c, p, 0.05f);
          }};
}

Theme ThemeFor(int index) {
  switch (index) {
    case 1: return Wood();
    case 2: return Grass();
    case 3: return Sand();
    case 4: return Ice();
    case 5: return Marble();
    case 6: return Stone();
    case 7: return Candy();
    case 8: return Night();
    // Index 0 and values outside 1 to 8 land here, so Paint gets a usable theme whatever it is
    // given.
    default: return Calm();
  }
}

}  // namespace

Canvas ThemeTiles::Paint(int index) {
  const Theme theme = ThemeFor(index);
  const Rgba gap = Darken(theme.base, kGapDarken);
  Canvas tile(kSize, kSize);
  // The theme is captured by reference, so this function must not be kept beyond the call.
  tile.Shade([&theme, gap](glm::vec2 p) {
    // The shadow test below samples the face moved down 3 pixels. One pixel under the face that
    // distance is -2, full shadow; one pixel above the face it is 4, almost none.
    const float d = TileFace(p);
    // The face throws a little shadow into the gap below it.
    const float shadow = 1.0f - SmoothStep(-2.0f, 5.0f, TileFace(p - glm::vec2(0.0f, 3.0f)));
    const Rgba gapColour = Darken(gap, kGapShadow * shadow);
    // Beyond half a pixel outside, the final blend would give the face no weight, so the costly
    // surface function is skipped.
    if (d > 0.5f) return gapColour;
    Rgba c = theme.surface(p);
    const float depth = -d;
    if (depth < kBevelWidth) {
      // Bevel strength is 1 at the edge, 0.5 at depth 6 and 0 at depth 12, so it meets the flat
      // face without a step.
      const float slope = 1.0f - SmoothStep(0.0f, kBevelWidth, depth);
      const float light = glm::dot(sdf::Gradient(TileFace, p), kLight) * slope;
      c = light > 0.0f ? Lighten(c, light * kBevelLight) : Darken(c, -light * kBevelShade);
    }
    return Mix(gapColour, c, Clamp01(0.5f - d));
  });
  return tile;
}

}  // namespace texgen
