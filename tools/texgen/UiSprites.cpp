#include "tools/texgen/UiSprites.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "tools/texgen/Palette.h"

namespace texgen {

namespace {

using glm::vec2;

constexpr float kPi = std::numbers::pi_v<float>;
// Multiply degrees by this to get radians; ColorWheel divides by it to go back.
constexpr float kDeg = kPi / 180.0f;

// Shared look: soft navy shadows below everything, white glyphs for tinting.
constexpr vec2 kShadowOffset(0.0f, 4.0f);
constexpr float kShadowBlur = 5.0f;
constexpr float kShadowAlpha = 0.28f;
constexpr float kGlyphShadowAlpha = 0.3f;
constexpr float kOutline = 4.0f;  // outline width of coloured icons

// Moves the outline outwards by amount, or inwards when it is negative: a point 3 pixels outside
// reads -1 after growing by 4. Like the other combinators it copies its operands into the lambda,
// so the result stays valid after the locals it was built from are gone.
Shape Grow(Shape shape, float amount) {
  return [shape, amount](vec2 p) { return shape(p) - amount; };
}

// Moves the shape by sampling at the opposite shift: with by.y = 3, the point at y = 13 reads the
// original at y = 10.
Shape Offset(Shape shape, vec2 by) {
  return [shape, by](vec2 p) { return shape(p - by); };
}

Shape Both(Shape a, Shape b) {
  return [a, b](vec2 p) { return sdf::Intersect(a(p), b(p)); };
}

Shape Either(Shape a, Shape b) {
  return [a, b](vec2 p) { return sdf::Union(a(p), b(p)); };
}

// Keeps the part of a that lies outside b; the order of the arguments matters.
Shape Without(Shape a, Shape b) {
  return [a, b](vec2 p) { return sdf::Subtract(a(p), b(p)); };
}

Shape Capsule(vec2 a, vec2 b, float r) {
  return [a, b, r](vec2 p) { return sdf::Capsule(p, a, b, r); };
}

Shape Circle(vec2 c, float r) {
  return [c, r](vec2 p) { return sdf::Circle(p, c, r); };
}

Shape Box(vec2 c, vec2 half, float r) {
  return [c, half, r](vec2 p) { return sdf::RoundBox(p, c, half, r); };
}

// Rounding pushes the outline out past the given points, so the points must be set in by that
// amount. A corner at y = 72 with rounding 8 ends at y = 80.
Shape Poly(std::vector<vec2> points, float rounding = 0.0f) {
  return [points = std::move(points), rounding](vec2 p) { return sdf::Polygon(p, points) - rounding; };
}

// Colours stay constant above y0 and below y1, in canvas coordinates rather than relative to the
// shape. The two must differ, since their difference is the divisor. The distance argument is
// ignored.
Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) {
  return [=](vec2 p, float) { return Mix(top, bottom, Clamp01((p.y - y0) / (y1 - y0))); };
}

void DropShadow(Canvas& c, const Shape& shape, float alpha = kShadowAlpha, vec2 offset = kShadowOffset,
                float blur = kShadowBlur) {
  c.Shadow(shape, offset, blur, WithAlpha(kShadow, alpha));
}

// White glyph with a slight top-to-bottom fall-off and a soft shadow, so it
// reads on any button colour and still tints cleanly.
void Glyph(Canvas& c, const Shape& shape) {
  // The shadow goes first so that the fill covers its inner part. The gradient below spans the
  // whole canvas height, which gives glyphs on equal canvases the same shading whatever their own
  // size.
  c.Shadow(shape, vec2(0.0f, 3.0f), 3.0f, WithAlpha(kShadow, kGlyphShadowAlpha));
  c.Fill(shape, Vertical(kWhite, Bytes(232, 236, 246), 0.0f, static_cast<float>(c.Height())));
}

// Extra starts as an empty object rather than null, and painters that need JSON fields assign them
// to the returned sprite. The canvas is moved in, so code after this call must use sprite.canvas.
Sprite Make(std::string name, Canvas canvas, bool tintable, std::array<int, 4> border = {0, 0, 0, 0}) {
  return Sprite{std::move(name), std::move(canvas), border, tintable, nlohmann::json::object()};
}

// Pivot as the JSON wants it: normalised, measured from the bottom-left.
nlohmann::json Pivot(vec2 pixel, const Canvas& c) {
  // For example, pixel (36, 80) on a 72 x 88 canvas gives 0.5 and about 0.09.
  return nlohmann::json::array({pixel.x / c.Width(), 1.0f - pixel.y / c.Height()});
}

// ---------------------------------------------------------------- buttons

constexpr int kButtonSize = 160;
// The body spans 8 to 152 across, so its corner arcs end 48 pixels from the left and right canvas
// edges, inside the 52 pixel borders. A larger radius needs larger borders in Button.
constexpr float kButtonRadius = 40.0f;
constexpr float kButtonLip = 8.0f;  // the darker underside that makes it look pressable

// Layers from back to front: shadow, dark lip, light body, shaded face, gloss. The shadow is cast
// from the lip because that is the lowest part of the button.
Sprite Button(std::string name, Rgba colour) {
  Canvas c(kButtonSize, kButtonSize);
  const Shape body = Box(vec2(80.0f, 74.0f), vec2(72.0f, 66.0f), kButtonRadius);
  const Shape lip = Offset(body, vec2(0.0f, kButtonLip));
  DropShadow(c, lip, 0.3f, vec2(0.0f, 4.0f), 6.0f);
  c.Fill(lip, Darken(colour, 0.3f));
  // A lighter top edge: the face drawn lighter, then again a little lower.
  c.Fill(body, Lighten(colour, 0.45f));
  // Intersecting the body with a copy moved down 3 pixels leaves the lighter fill visible as a
  // thin crescent along the top.
  c.Fill(Both(Offset(body, vec2(0.0f, 3.0f)), body),
         Vertical(Lighten(colour, 0.16f), Darken(colour, 0.04f), 8.0f, 140.0f));
  // Soft gloss that stays inside the unstretched top border.
  c.Fill(Both(Box(vec2(80.0f, 30.0f), vec2(62.0f, 18.0f), 18.0f), Grow(body, -6.0f)),
         [](vec2 p, float) { return WithAlpha(kWhite, 0.28f * (1.0f - Clamp01((p.y - 12.0f) / 36.0f))); });
  // The bottom border is larger because the body's lower arcs begin at y = 100, 60 pixels above
  // the canvas bottom. The gloss ends at y = 48, so it stays within the 52 pixel top border and
  // does not smear when the middle is stretched.
  return Make(std::move(name), std::move(c), false, {52, 64, 52, 52});
}

// The shown tab is cut from its page: the page's colour, square at the
// bottom, running down into the page with no seam. The hidden one is a raised
// button standing clear of the page, with the lip every pressable thing has.
Sprite Tab(std::string name, bool active) {
  Canvas c(128, 112);
  if (active) {
    const Shape shape =
        Either(Box(vec2(64.0f, 56.0f), vec2(60.0f, 52.0f), 30.0f), Box(vec2(64.0f, 96.0f), vec2(60.0f, 20.0f), 0.0f));
    DropShadow(c, shape, 0.14f, vec2(0.0f, -2.0f), 5.0f);
    c.Fill(shape, Vertical(kWhite, kShopPage, 4.0f, 60.0f));
    return Make(std::move(name), std::move(c), false, {36, 8, 36, 36});
  }
  const Shape body = Box(vec2(64.0f, 48.0f), vec2(58.0f, 38.0f), 26.0f);
  const Shape lip = Offset(body, vec2(0.0f, 7.0f));
  DropShadow(c, lip, 0.26f, vec2(0.0f, 4.0f), 5.0f);
  c.Fill(lip, Bytes(226, 186, 210));
  c.Fill(body, Vertical(kWhite, Bytes(250, 240, 247), 10.0f, 86.0f));
  return Make(std::move(name), std::move(c), false, {36, 30, 36, 30});
}

// ----------------------------------------------------------------- panels

Sprite Panel() {
  Canvas c(160, 160);
  // Set above the canvas centre to leave 16 pixels below for a shadow that is moved 6 down and
  // blurred by 9. The lower arcs begin 56 pixels from the canvas bottom, within the 60 pixel
  // border.
  const Shape shape = Box(vec2(80.0f, 76.0f), vec2(68.0f, 68.0f), 40.0f);
  DropShadow(c, shape, 0.22f, vec2(0.0f, 6.0f), 9.0f);
  c.Fill(shape, kWhite);
  return Make("panel", std::move(c), true, {56, 60, 56, 52});
}

Sprite PanelDark() {
  Canvas c(128, 128);
  // The corners end 2 + 32 = 34 pixels in, within the 40 pixel borders. The fourth colour value
  // makes the panel see-through.
  c.Fill(Box(vec2(64.0f), vec2(62.0f), 32.0f), Bytes(22, 26, 54, 158));
  return Make("panel_dark", std::move(c), false, {40, 40, 40, 40});
}

Sprite BarTop() {
  Canvas c(128, 128);
  // Top corners sit far above the sprite: only the bottom ones are rounded.
  const Shape shape = Box(vec2(64.0f, 24.0f), vec2(64.0f, 84.0f), 36.0f);
  // The bar ends at y = 108, which leaves 20 pixels for the shadow. Its lower arcs begin at y =
  // 72, 56 pixels from the canvas bottom and so inside the 60 pixel border.
  DropShadow(c, shape, 0.22f, vec2(0.0f, 5.0f), 8.0f);
  c.Fill(shape, Vertical(kWhite, Bytes(236, 240, 250), 0.0f, 108.0f));
  return Make("bar_top", std::move(c), true, {44, 60, 44, 4});
}

Sprite Pill() {
  Canvas c(112, 64);
  // The radius equals half the height, so the ends are half circles. They run from x = 2 to 32,
  // exactly the side border, and sideways stretching touches just the straight middle.
  const Shape shape = Box(vec2(56.0f, 32.0f), vec2(54.0f, 30.0f), 30.0f);
  c.Fill(shape, kWhite);
  // A faint inner shade along the top so the pill looks inset.
  c.Fill(Without(shape, Offset(shape, vec2(0.0f, 3.0f))), WithAlpha(Bytes(150, 160, 190), 0.35f));
  return Make("pill", std::move(c), true, {32, 30, 32, 30});
}

Sprite RoundedWhite() {
  Canvas c(64, 64);
  // Fills the canvas from edge to edge, so there is no margin to allow for when placing it; the 20
  // pixel corners fit the 24 pixel borders.
  c.Fill(Box(vec2(32.0f), vec2(32.0f), 20.0f), kWhite);
  return Make("rounded_white", std::move(c), true, {24, 24, 24, 24});
}

// An on/off switch: a pill track with a round knob, green with the knob on
// the right when on, grey with it on the left when off.
Sprite Toggle(std::string name, bool on) {
  Canvas c(160, 96);
  // The track's end caps are centred at x = 46 and x = 114, the two knob positions below. That
  // leaves an even 9 pixel rim round the knob, and moving the track means moving the knob with it.
  const Shape track = Box(vec2(80.0f, 46.0f), vec2(72.0f, 38.0f), 38.0f);
  const Rgba colour = on ? kCubeColours[5] : Bytes(176, 182, 198);
  DropShadow(c, track, 0.22f, vec2(0.0f, 3.0f), 4.0f);
  // Darker at the top, the reverse of the knob, so the track looks sunken and the knob raised.
  c.Fill(track, Vertical(Darken(colour, 0.12f), colour, 8.0f, 84.0f));
  const Shape knob = Circle(vec2(on ? 114.0f : 46.0f, 46.0f), 29.0f);
  DropShadow(c, knob, 0.3f, vec2(0.0f, 3.0f), 4.0f);
  c.Fill(knob, Vertical(kWhite, Bytes(232, 236, 246), 17.0f, 75.0f));
  // No border is given: stretching would distort the knob, so this sprite is meant for its own
  // proportions.
  return Make(std::move(name), std::move(c), false);
}

Sprite CircleWhite() {
  Canvas c(128, 128);
  // One pixel short of the canvas edge, which leaves room for the soft outline.
  c.Fill(Circle(vec2(64.0f), 63.0f), kWhite);
  return Make("circle_white", std::move(c), true);
}

// ------------------------------------------------------------ gold icons

Paint GoldFace(float y0, float y1) { return Vertical(kGoldLight, kGoldDeep, y0, y1); }

Sprite Coin() {
  Canvas c(128, 128);
  const vec2 centre(64.0f, 62.0f);
  DropShadow(c, Circle(centre, 58.0f), 0.3f);
  // Discs of falling radius stack up: 58 for the outline, 55 for the rim and 46 for the face. The
  // face sits 2 pixels higher, so more rim shows below it and the coin looks thick.
  c.Fill(Circle(centre, 58.0f), kGoldOutline);
  c.Fill(Circle(centre, 55.0f), Vertical(Bytes(255, 206, 70), Bytes(214, 128, 16), 8.0f, 118.0f));
  c.Fill(Circle(centre + vec2(0.0f, -2.0f), 46.0f), GoldFace(14.0f, 108.0f));
  // The absolute distance to a circle, less 1.5, gives a ring instead of a disc, here from radius
  // 38.5 to 41.5.
  c.Fill([centre](vec2 p) { return std::fabs(sdf::Circle(p, centre + vec2(0.0f, -2.0f), 40.0f)) - 1.5f; },
         WithAlpha(kGoldOutline, 0.45f));
  const Shape star = [centre](vec2 p) { return sdf::Star(p, centre + vec2(0.0f, -1.0f), 25.0f, 5, 0.5f) - 2.0f; };
  // A dark copy 2.5 pixels lower must go before the star itself, so that just its lower edges show
  // as relief.
  c.Fill(Offset(star, vec2(0.0f, 2.5f)), WithAlpha(kGoldOutline, 0.6f));
  c.Fill(star, Vertical(Bytes(255, 246, 190), kGoldLight, 34.0f, 90.0f));
  // Diagonal shine clipped to the face.
  c.Fill(Both(Circle(centre, 55.0f),
              [](vec2 p) { return std::fabs((p.x + p.y - 92.0f) / std::numbers::sqrt2_v<float>) - 7.0f; }),
         WithAlpha(kWhite, 0.35f));
  c.Fill(Circle(vec2(40.0f, 36.0f), 5.0f), WithAlpha(kWhite, 0.8f));
  return Make("coin", std::move(c), false);
}

Sprite Star() {
  Canvas c(128, 128);
  const vec2 centre(64.0f, 68.0f);
  const Shape star = [centre](vec2 p) { return sdf::Star(p, centre, 54.0f, 5, 0.52f) - 5.0f; };
  DropShadow(c, star, 0.3f);
  c.Fill(Grow(star, kOutline), kGoldOutline);
  c.Fill(star, GoldFace(14.0f, 118.0f));
  const Shape inner = [centre](vec2 p) { return sdf::Star(p, centre + vec2(0.0f, 2.0f), 30.0f, 5, 0.52f) - 3.0f; };
  c.Fill(inner, WithAlpha(Bytes(255, 250, 200), 0.45f));
  c.Fill(
      [](vec2 p) {
        return sdf::Ellipse(sdf::Rotate(p, vec2(50.0f, 44.0f), -0.6f), vec2(50.0f, 44.0f), vec2(9.0f, 5.0f));
      },
      WithAlpha(kWhite, 0.75f));
  return Make("star", std::move(c), false);
}

Sprite Crown() {
  Canvas c(160, 160);
  const Shape body = Poly({{26.0f, 118.0f},
                           {20.0f, 52.0f},
                           {54.0f, 84.0f},
                           {80.0f, 38.0f},
                           {106.0f, 84.0f},
                           {140.0f, 52.0f},
                           {134.0f, 118.0f}},
                          3.0f);
  const Shape band = Box(vec2(80.0f, 118.0f), vec2(58.0f, 16.0f), 7.0f);
  const Shape tips = Either(Either(Circle(vec2(20.0f, 46.0f), 10.0f), Circle(vec2(140.0f, 46.0f), 10.0f)),
                            Circle(vec2(80.0f, 30.0f), 11.0f));
  const Shape all = Either(Either(body, band), tips);
  DropShadow(c, all, 0.3f);
  c.Fill(Grow(all, kOutline), kGoldOutline);
  c.Fill(body, GoldFace(30.0f, 118.0f));
  c.Fill(tips, GoldFace(18.0f, 58.0f));
  c.Fill(Grow(band, 1.0f), kGoldOutline);
  c.Fill(band, Vertical(Bytes(255, 216, 90), Bytes(222, 140, 24), 102.0f, 134.0f));
  // Gems: red centre, blue and green either side, each with a glint.
  const std::pair<vec2, Rgba> gems[] = {
      {{80.0f, 118.0f}, kCubeColours[1]}, {{46.0f, 118.0f}, kCubeColours[0]}, {{114.0f, 118.0f}, kCubeColours[5]}};
  for (const auto& [at, colour] : gems) {
    const float r = at.x == 80.0f ? 10.0f : 8.0f;
    c.Fill(Circle(at, r + 2.0f), kGoldOutline);
    c.Fill(Circle(at, r), Vertical(Lighten(colour, 0.3f), Darken(colour, 0.15f), at.y - r, at.y + r));
    c.Fill(Circle(at + vec2(-r * 0.35f, -r * 0.35f), r * 0.3f), WithAlpha(kWhite, 0.85f));
  }
  c.Fill(Both(body, Capsule(vec2(30.0f, 62.0f), vec2(36.0f, 100.0f), 3.5f)), WithAlpha(kWhite, 0.45f));
  for (vec2 tip : {vec2(17.0f, 43.0f), vec2(137.0f, 43.0f), vec2(77.0f, 26.0f)})
    c.Fill(Circle(tip, 3.0f), WithAlpha(kWhite, 0.8f));
  return Make("crown", std::move(c), false);
}

// ------------------------------------------------------------ white glyphs

Sprite Retry() {
  Canvas c(128, 128);
  const vec2 centre(64.0f, 66.0f);
  constexpr float kRadius = 36.0f;
  constexpr float kStart = 0.0f;  // the arrowhead end, on the right, pointing up
  const Shape arc = [centre](vec2 p) { return sdf::Arc(p, centre, kRadius, kStart, 250.0f * kDeg, 9.0f); };
  const vec2 end = centre + kRadius * vec2(std::cos(kStart), std::sin(kStart));
  const vec2 along(std::sin(kStart), -std::cos(kStart));  // travel direction at the head
  const vec2 out(std::cos(kStart), std::sin(kStart));
  const Shape head =
      Poly({end + along * 22.0f, end + out * 17.0f - along * 4.0f, end - out * 17.0f - along * 4.0f}, 3.0f);
  Glyph(c, Either(arc, head));
  return Make("retry", std::move(c), true);
}

Sprite Shop() {
  Canvas c(128, 128);
  const Shape bag = Poly({{32.0f, 50.0f}, {96.0f, 50.0f}, {102.0f, 106.0f}, {26.0f, 106.0f}}, 7.0f);
  const Shape handle = [](vec2 p) {
    return sdf::Arc(p, vec2(64.0f, 48.0f), 20.0f, 180.0f * kDeg, 360.0f * kDeg, 5.5f);
  };
  const Shape holes = Either(Circle(vec2(44.0f, 60.0f), 4.0f), Circle(vec2(84.0f, 60.0f), 4.0f));
  Glyph(c, Without(Either(bag, handle), holes));
  return Make("shop", std::move(c), true);
}

Sprite Settings() {
  Canvas c(128, 128);
  const vec2 centre(64.0f);
  constexpr int kTeeth = 8;
  const Shape gear = [centre](vec2 p) {
    float d = sdf::Circle(p, centre, 36.0f);
    const vec2 q = p - centre;
    const float sector = 2.0f * kPi / kTeeth;
    const float angle = std::atan2(q.y, q.x);
    // Folds the angle into the nearest of eight 45 degree sectors, so a single tooth on the +x
    // axis is repeated all round. An angle of 100 degrees rounds to sector 2 and becomes 10.
    const float folded = angle - sector * std::round(angle / sector);
    const float len = glm::length(q);
    const vec2 local(len * std::cos(folded), len * std::sin(folded));
    // The tooth starts at x = 33, inside the disc of radius 36, so the two overlap and the smooth
    // union can fill the joint.
    d = sdf::SmoothUnion(d, sdf::RoundBox(local, vec2(44.0f, 0.0f), vec2(11.0f, 10.0f), 4.0f), 4.0f);
    // The hole is taken out last, so that the blending above cannot soften its edge.
    return sdf::Subtract(d, sdf::Circle(p, centre, 14.0f));
  };
  Glyph(c, gear);
  return Make("settings", std::move(c), true);
}

// Shared by SoundOn and SoundOff, so the speaker does not jump when the icon is switched. Both
// place their marks to the right of the cone, which ends at x = 64 before rounding.
Shape Speaker() {
  return Poly({{24.0f, 52.0f}, {42.0f, 52.0f}, {64.0f, 32.0f}, {64.0f, 96.0f}, {42.0f, 76.0f}, {24.0f, 76.0f}}, 4.0f);
}

Sprite SoundOn() {
  Canvas c(128, 128);
  const vec2 centre(66.0f, 64.0f);
  const Shape waves =
      Either([centre](vec2 p) { return sdf::Arc(p, centre, 18.0f, -45.0f * kDeg, 45.0f * kDeg, 5.0f); },
             [centre](vec2 p) { return sdf::Arc(p, centre, 34.0f, -50.0f * kDeg, 50.0f * kDeg, 5.0f); });
  Glyph(c, Either(Speaker(), waves));
  return Make("sound_on", std::move(c), true);
}

Sprite SoundOff() {
  Canvas c(128, 128);
  const Shape cross = Either(Capsule(vec2(80.0f, 50.0f), vec2(106.0f, 78.0f), 5.5f),
                             Capsule(vec2(80.0f, 78.0f), vec2(106.0f, 50.0f), 5.5f));
  Glyph(c, Either(Speaker(), cross));
  return Make("sound_off", std::move(c), true);
}

Shape Phone() {
  // The absolute value turns the solid box into a frame 8 pixels thick, centred on the box edge.
  const Shape frame = [](vec2 p) { return std::fabs(sdf::RoundBox(p, vec2(64.0f), vec2(21.0f, 36.0f), 8.0f)) - 4.0f; };
  const Shape wiggles = [](vec2 p) {
    // Starts far away so that the first segment replaces it.
    float d = 1e9f;
    for (float side : {-1.0f, 1.0f}) {
      const vec2 pts[] = {{30.0f, 44.0f}, {22.0f, 54.0f}, {30.0f, 64.0f}, {22.0f, 74.0f}, {30.0f, 84.0f}};
      for (int i = 0; i + 1 < 5; ++i) {
        // The zigzag is mirrored about x = 64 and pushed 6 pixels further out. For the point at x
        // = 30, side 1 gives 24 on the left and side -1 gives 104 on the right.
        const vec2 a(64.0f + side * (pts[i].x - 64.0f) * 1.0f, pts[i].y);
        const vec2 b(64.0f + side * (pts[i + 1].x - 64.0f) * 1.0f, pts[i + 1].y);
        d = std::min(d, sdf::Capsule(p, a - vec2(side * 6.0f, 0.0f), b - vec2(side * 6.0f, 0.0f), 3.5f));
      }
    }
    return d;
  };
  return Either(Either(frame, wiggles), Box(vec2(64.0f, 88.0f), vec2(7.0f, 2.5f), 2.5f));
}

Sprite VibrationOn() {
  Canvas c(128, 128);
  Glyph(c, Phone());
  return Make("vibration_on", std::move(c), true);
}

Sprite VibrationOff() {
  Canvas c(128, 128);
  const Shape slash = Capsule(vec2(28.0f, 28.0f), vec2(100.0f, 100.0f), 5.5f);
  // A channel 5 pixels wide is cleared on either side of the slash before the slash is added. Both
  // are white, so without it the slash would merge with the phone.
  Glyph(c, Either(Without(Phone(), Grow(slash, 5.0f)), slash));
  return Make("vibration_off", std::move(c), true);
}

Sprite Lock() {
  Canvas c(128, 128);
  const Shape shackle =
      Either([](vec2 p) { return sdf::Arc(p, vec2(64.0f, 50.0f), 21.0f, 180.0f * kDeg, 360.0f * kDeg, 7.0f); },
             Either(Capsule(vec2(43.0f, 50.0f), vec2(43.0f, 66.0f), 7.0f),
                    Capsule(vec2(85.0f, 50.0f), vec2(85.0f, 66.0f), 7.0f)));
  const Shape body = Box(vec2(64.0f, 84.0f), vec2(38.0f, 28.0f), 10.0f);
  Glyph(c, Either(shackle, body));
  c.Fill(Either(Circle(vec2(64.0f, 80.0f), 7.0f), Capsule(vec2(64.0f, 80.0f), vec2(64.0f, 96.0f), 3.5f)),
         Bytes(150, 158, 182));
  return Make("lock", std::move(c), true);
}

Sprite Question() {
  Canvas c(128, 128);
  const vec2 hook(64.0f, 46.0f);
  const float end = 60.0f * kDeg;
  const vec2 hookEnd = hook + 20.0f * vec2(std::cos(end), std::sin(end));
  const Shape mark =
      Either(Either([hook, end](vec2 p) { return sdf::Arc(p, hook, 20.0f, 190.0f * kDeg, end, 9.5f); },
                    Capsule(hookEnd, vec2(64.0f, 74.0f), 9.5f)),
             Either(Capsule(vec2(64.0f, 74.0f), vec2(64.0f, 78.0f), 9.5f), Circle(vec2(64.0f, 102.0f), 9.0f)));
  Glyph(c, mark);
  return Make("question", std::move(c), true);
}

// Scale moves the three points but leaves the thickness alone, so callers choose a stroke to
// match: 11 at full size, 7 at 0.62. Both strokes share the elbow, and their round caps form the
// joint.
Shape CheckMark(vec2 centre, float scale, float thickness) {
  const vec2 a = centre + vec2(-34.0f, 2.0f) * scale;
  const vec2 b = centre + vec2(-10.0f, 26.0f) * scale;
  const vec2 d = centre + vec2(36.0f, -24.0f) * scale;
  return Either(Capsule(a, b, thickness), Capsule(b, d, thickness));
}

Sprite Check() {
  Canvas c(128, 128);
  Glyph(c, CheckMark(vec2(64.0f, 62.0f), 1.0f, 11.0f));
  return Make("check", std::move(c), true);
}

Sprite Close() {
  Canvas c(128, 128);
  Glyph(c, Either(Capsule(vec2(36.0f, 36.0f), vec2(92.0f, 92.0f), 11.0f),
                  Capsule(vec2(92.0f, 36.0f), vec2(36.0f, 92.0f), 11.0f)));
  return Make("close", std::move(c), true);
}

Sprite ArrowRight() {
  Canvas c(128, 128);
  // The shaft stops at x = 96, four pixels short of the point where the head strokes meet, which
  // keeps its round end within the tip.
  Glyph(c, Either(Capsule(vec2(26.0f, 64.0f), vec2(96.0f, 64.0f), 10.0f),
                  Either(Capsule(vec2(68.0f, 34.0f), vec2(100.0f, 64.0f), 10.0f),
                         Capsule(vec2(100.0f, 64.0f), vec2(68.0f, 94.0f), 10.0f))));
  return Make("arrow_right", std::move(c), true);
}

Sprite Plus() {
  Canvas c(128, 128);
  // The arms reach from 16 to 112 with their round ends, centred on the canvas both ways.
  Glyph(c, Either(Capsule(vec2(64.0f, 28.0f), vec2(64.0f, 100.0f), 12.0f),
                  Capsule(vec2(28.0f, 64.0f), vec2(100.0f, 64.0f), 12.0f)));
  return Make("plus", std::move(c), true);
}

// ------------------------------------------------------------------ cubes

// An isometric rounded cube: three faces in the given shades.
void IsoCube(Canvas& c, vec2 centre, float radius, Rgba top, Rgba left, Rgba right, float shadowAlpha) {
  const float cos30 = std::cos(30.0f * kDeg);
  const auto corner = [&](float angleDeg, float r) {
    return centre + r * vec2(std::cos(angleDeg * kDeg), std::sin(angleDeg * kDeg));
  };
  constexpr float kRounding = 7.0f;
  const float inner = radius - kRounding / cos30;
  std::vector<vec2> hex;
  for (int i = 0; i < 6; ++i) hex.push_back(corner(-90.0f + 60.0f * i, inner));
  const Shape silhouette = Poly(hex, kRounding);
  DropShadow(c, silhouette, shadowAlpha);
  // Face polygons reach past the silhouette, which then clips them round.
  constexpr float kReach = 1.5f;
  const vec2 up = corner(-90.0f, radius * kReach);
  const vec2 upRight = corner(-30.0f, radius * kReach);
  const vec2 downRight = corner(30.0f, radius * kReach);
  const vec2 down = corner(90.0f, radius * kReach);
  const vec2 upLeft = corner(210.0f, radius * kReach);
  c.Fill(silhouette, left);
  c.Fill(Both(silhouette, Poly({up, upRight, centre, upLeft})), top);
  c.Fill(Both(silhouette, Poly({centre, upRight, downRight, down})), right);
  // Soft light catching the top face's front edges.
  const Shape edges =
      Either(Capsule(corner(210.0f, inner * 0.8f), centre, 1.2f), Capsule(centre, corner(-30.0f, inner * 0.8f), 1.2f));
  c.Fill(Both(silhouette, edges), WithAlpha(kWhite, 0.55f));
}

Sprite MoveIcon() {
  Canvas c(96, 96);
  // Uses white and pale greys, so a tint colours the cube while the three faces stay distinct.
  IsoCube(c, vec2(48.0f, 46.0f), 42.0f, kWhite, Bytes(226, 230, 242), Bytes(194, 201, 222), 0.25f);
  return Make("move_icon", std::move(c), true);
}

Sprite MoveUsed() {
  Canvas c(96, 96);
  const Shape mark = CheckMark(vec2(48.0f, 50.0f), 0.62f, 7.0f);
  // The dark rim goes first and is 4 pixels wider, which keeps the white tick readable on light
  // backgrounds.
  c.Fill(Grow(mark, 4.0f), WithAlpha(kInk, 0.9f));
  c.Fill(mark, kWhite);
  return Make("move_used", std::move(c), false);
}

void Badge(Canvas& c, vec2 centre, const Shape& glyph) {
  const Rgba green = kCubeColours[5];
  DropShadow(c, Circle(centre, 25.0f), 0.3f, vec2(0.0f, 3.0f), 3.0f);
  c.Fill(Circle(centre, 25.0f), kWhite);
  c.Fill(Circle(centre, 21.0f),
         Vertical(Lighten(green, 0.2f), Darken(green, 0.1f), centre.y - 21.0f, centre.y + 21.0f));
  c.Fill(glyph, kWhite);
}

Sprite WeightUp() {
  Canvas c(128, 128);
  const Rgba colour = kCubeColours[3];
  IsoCube(c, vec2(56.0f, 68.0f), 46.0f, Lighten(colour, 0.3f), colour, Darken(colour, 0.2f), 0.28f);
  const vec2 at(98.0f, 32.0f);
  Badge(c, at,
        Either(Capsule(at + vec2(0.0f, -11.0f), at + vec2(0.0f, 11.0f), 4.0f),
               Either(Capsule(at + vec2(0.0f, -11.0f), at + vec2(-9.0f, -2.0f), 4.0f),
                      Capsule(at + vec2(0.0f, -11.0f), at + vec2(9.0f, -2.0f), 4.0f))));
  return Make("weight_up", std::move(c), false);
}

Sprite CubePlus() {
  Canvas c(128, 128);
  const Rgba colour = kCubeColours[0];
  IsoCube(c, vec2(56.0f, 68.0f), 46.0f, Lighten(colour, 0.3f), colour, Darken(colour, 0.2f), 0.28f);
  const vec2 at(98.0f, 32.0f);
  Badge(c, at,
        Either(Capsule(at + vec2(0.0f, -11.0f), at + vec2(0.0f, 11.0f), 4.0f),
               Capsule(at + vec2(-11.0f, 0.0f), at + vec2(11.0f, 0.0f), 4.0f)));
  return Make("cube_plus", std::move(c), false);
}

// ------------------------------------------------------------- the wheel

constexpr float kWedgeDeg = 360.0f / kCubeColourCount;

Sprite ColorWheel() {
  Canvas c(256, 256);
  const vec2 centre(128.0f);
  constexpr float kRim = 122.0f;
  constexpr float kWedges = 112.0f;
  DropShadow(c, Circle(centre, kRim), 0.3f, vec2(0.0f, 5.0f), 7.0f);
  c.Fill(Circle(centre, kRim), kWhite);
  // Wedge c spans [c * 45, (c + 1) * 45) degrees counter-clockwise from +x as
  // seen on screen, so angles are measured with y flipped.
  c.Fill(Circle(centre, kWedges), [centre](vec2 p, float) {
    const vec2 q = p - centre;
    float angle = std::atan2(-q.y, q.x) / kDeg;
    if (angle < 0.0f) angle += 360.0f;
    const int wedge = static_cast<int>(angle / kWedgeDeg) % kCubeColourCount;
    const float t = glm::length(q) / kWedges;
    const Rgba colour = kCubeColours[static_cast<size_t>(wedge)];
    return Mix(Lighten(colour, 0.18f), Darken(colour, 0.06f), t);
  });
  const Shape spokes = [centre](vec2 p) {
    float d = 1e9f;
    for (int i = 0; i < kCubeColourCount; ++i) {
      const float a = i * kWedgeDeg * kDeg;
      d = std::min(d, sdf::Capsule(p, centre, centre + kWedges * vec2(std::cos(a), -std::sin(a)), 2.5f));
    }
    return d;
  };
  c.Fill(spokes, kWhite);
  c.Fill([centre](vec2 p) { return std::fabs(sdf::Circle(p, centre, kWedges - 1.0f)) - 2.0f; },
         WithAlpha(kWhite, 0.9f));
  DropShadow(c, Circle(centre, 22.0f), 0.3f, vec2(0.0f, 3.0f), 4.0f);
  c.Fill(Circle(centre, 22.0f), Vertical(kWhite, Bytes(226, 230, 242), 106.0f, 150.0f));
  c.Fill(Circle(centre, 7.0f), Bytes(190, 196, 214));
  Sprite sprite = Make("color_wheel", std::move(c), false);
  sprite.extra = {{"wedgeStartDeg", 0.0f}, {"wedgeDeg", kWedgeDeg}, {"wedgeDirection", "ccw"}};
  return sprite;
}

Sprite WheelPointer() {
  // A rounded ticker that hangs over the wheel's rim and points down at it.
  Canvas c(72, 88);
  // The lower corner at y = 72 plus a rounding of 8 puts the red tip at y = 80, the pixel used as
  // pivot below. The white rim reaches 4 pixels further.
  const Shape ticker = Poly({{12.0f, 14.0f}, {60.0f, 14.0f}, {36.0f, 72.0f}}, 8.0f);
  DropShadow(c, ticker, 0.3f, vec2(0.0f, 3.0f), 3.0f);
  c.Fill(Grow(ticker, 4.0f), kWhite);
  const Rgba red = kCubeColours[1];
  c.Fill(ticker, Vertical(Lighten(red, 0.18f), Darken(red, 0.14f), 6.0f, 80.0f));
  c.Fill(Both(ticker, Box(vec2(36.0f, 12.0f), vec2(30.0f, 9.0f), 8.0f)), WithAlpha(kWhite, 0.3f));
  c.Fill(Circle(vec2(36.0f, 28.0f), 6.5f), kWhite);
  Sprite sprite = Make("wheel_pointer", std::move(c), false);
  // Reads the size from sprite.canvas because c has been moved from.
  sprite.extra = {{"pivot", Pivot(vec2(36.0f, 80.0f), sprite.canvas)}};
  return sprite;
}

// ------------------------------------------------------------- the hand

Sprite Hand() {
  Canvas c(200, 200);
  // Drawn upright (finger up), then turned so the fingertip leans top-left.
  constexpr float kTurn = 30.0f * kDeg;
  constexpr float kScale = 1.12f;
  const vec2 pivot(100.0f);
  const vec2 shift(12.0f, 19.0f);
  // Maps a canvas pixel back to the upright drawing: shift, turn by 30 degrees about the pivot,
  // then divide by the scale. The pieces can so be laid out straight and still appear turned and
  // enlarged.
  const auto toUpright = [pivot, shift](vec2 p) {
    return pivot + (sdf::Rotate(p + shift, pivot, kTurn) - pivot) / kScale;
  };
  const auto upright = [toUpright](Shape part) -> Shape {
    // Distances come back in upright units, so they are multiplied by the scale to be canvas
    // pixels again. Without that the 4 pixel outline and the soft edges would have the wrong
    // width.
    return [part, toUpright](vec2 p) { return part(toUpright(p)) * kScale; };
  };
  // The top of the finger: the capsule starts at y = 39 with radius 17. Keep it in step with the
  // finger, because the pivot is worked out from it.
  const vec2 tipTop(84.0f, 22.0f);
  const Shape finger = Capsule(vec2(84.0f, 39.0f), vec2(84.0f, 110.0f), 17.0f);
  const Shape palm = Box(vec2(106.0f, 134.0f), vec2(38.0f, 34.0f), 22.0f);
  // The smooth union rounds the joint between finger and palm, so they read as one piece without a
  // line between them.
  const Shape hand = upright([finger, palm](vec2 p) { return sdf::SmoothUnion(finger(p), palm(p), 8.0f); });
  // Curled fingers show as stacked knuckle rows; the thumb folds across them.
  const Shape curled[] = {upright(Capsule(vec2(112.0f, 110.0f), vec2(130.0f, 110.0f), 14.5f)),
                          upright(Capsule(vec2(112.0f, 135.0f), vec2(133.0f, 135.0f), 14.5f)),
                          upright(Capsule(vec2(110.0f, 159.0f), vec2(128.0f, 159.0f), 13.0f))};
  const Shape thumb = upright(Capsule(vec2(64.0f, 140.0f), vec2(108.0f, 132.0f), 13.5f));
  const Shape cuff = upright(Box(vec2(104.0f, 182.0f), vec2(38.0f, 13.0f), 8.0f));
  const Rgba glove = kWhite;
  const Rgba shade = Bytes(214, 221, 238);
  const Paint gloveFill = [glove, shade, toUpright](vec2 p, float d) {
    const vec2 q = toUpright(p);
    // Shading is measured in the upright drawing and turns with the hand. It grows from 0 at (70,
    // 60) to 1 at (160, 180).
    const float t = Clamp01((q.x - 70.0f) / 90.0f * 0.5f + (q.y - 60.0f) / 120.0f * 0.5f);
    Rgba col = Mix(glove, shade, t * 0.8f);
    return Mix(col, shade, SmoothStep(-6.0f, 0.0f, d) * 0.5f);  // rounder near the outline
  };
  Shape all = Either(Either(hand, thumb), cuff);
  for (const Shape& s : curled) all = Either(all, s);
  // One shadow is cast for the union, so the parts drop none on each other.
  DropShadow(c, all, 0.28f, vec2(5.0f, 7.0f), 6.0f);
  const auto part = [&](const Shape& s, const Paint& paint) {
    // Each part brings its own ink outline, which covers what was drawn before it. The order of
    // the calls below therefore decides the overlaps: the thumb comes last and crosses the
    // knuckles.
    c.Fill(Grow(s, kOutline), kInk);
    c.Fill(s, paint);
  };
  part(cuff, Vertical(Bytes(196, 216, 255), Bytes(160, 186, 240), 120.0f, 200.0f));
  part(hand, gloveFill);
  for (const Shape& s : curled) part(s, gloveFill);
  part(thumb, gloveFill);
  // Glints on the finger and the knuckles.
  c.Fill(upright(Capsule(vec2(77.0f, 38.0f), vec2(77.0f, 64.0f), 3.5f)), WithAlpha(kWhite, 0.9f));
  Sprite sprite = Make("hand", std::move(c), false);
  // Runs toUpright backwards: scale, turn the other way, then take off the shift. The fingertip
  // lands at about (28.8, 14.3), which puts the pivot near the top left of the canvas. Changing a
  // step in one place needs the same change in the other.
  const vec2 tip = sdf::Rotate(pivot + (tipTop - pivot) * kScale, pivot, -kTurn) - shift;
  sprite.extra = {{"pivot", Pivot(tip, sprite.canvas)}};
  return sprite;
}

// ------------------------------------------------------------- particles

Sprite Confetti() {
  Canvas c(16, 24);
  // Leaves one clear pixel on each side for the soft edge.
  c.Fill(Box(vec2(8.0f, 12.0f), vec2(7.0f, 11.0f), 3.0f), kWhite);
  return Make("confetti", std::move(c), true);
}

Sprite Dot() {
  Canvas c(32, 32);
  // A white shadow with no offset and no fill on top serves as a blurred disc.
  c.Shadow(Circle(vec2(16.0f), 11.0f), vec2(0.0f), 3.5f, kWhite);
  return Make("dot", std::move(c), true);
}

Sprite Glow() {
  Canvas c(128, 128);
  c.Shade([](vec2 p) {
    // Reaches 1 at 63 pixels, just inside the canvas edge, so the glow fades out before it could
    // show a square border.
    const float r = glm::length(p - vec2(64.0f)) / 63.0f;
    const float a = 1.0f - SmoothStep(0.0f, 1.0f, r);
    // Squaring makes the fall-off steeper: halfway out the alpha is 0.25 instead of 0.5.
    return WithAlpha(kWhite, a * a);
  });
  return Make("glow", std::move(c), true);
}

// One symbol per owner, for colour-blind play: white with a navy rim, so it
// reads on every cube colour and beside a number.
Sprite OwnerSymbol(int owner) {
  Canvas c(96, 96);
  const vec2 m(48.0f);
  Shape shape;
  // The default draws a plus sign for owner 4 and would do so for other values too, so a sixth
  // owner needs a case of its own.
  switch (owner) {
    case 0: shape = Circle(m, 27.0f); break;
    case 1: shape = Poly({{48.0f, 16.0f}, {80.0f, 74.0f}, {16.0f, 74.0f}}, 3.0f); break;
    case 2: shape = Box(m, vec2(24.0f), 4.0f); break;
    case 3: shape = Poly({{48.0f, 12.0f}, {82.0f, 48.0f}, {48.0f, 84.0f}, {14.0f, 48.0f}}, 2.0f); break;
    default: shape = Either(Box(m, vec2(30.0f, 10.0f), 3.0f), Box(m, vec2(10.0f, 30.0f), 3.0f)); break;
  }
  // Cast from the grown shape, since the rim drawn next is the real outline.
  DropShadow(c, Grow(shape, 6.0f), 0.25f, vec2(0.0f, 2.0f), 3.0f);
  c.Fill(Grow(shape, 6.0f), kInk);
  c.Fill(shape, kWhite);
  return Make("owner_" + std::to_string(owner), std::move(c), false);
}

}  // namespace

// Names must differ across the whole list, because SpriteAtlas::Pack stops with an error on a
// repeated one.
std::vector<Sprite> UiSprites::PaintAll() {
  std::vector<Sprite> sprites;
  // Cube colours are picked by position in the palette, so reordering it would leave button names
  // that no longer match their colours.
  sprites.push_back(Button("button_green", kCubeColours[5]));
  sprites.push_back(Button("button_grey", Bytes(176, 182, 198)));
  sprites.push_back(Button("button_gold", kGold));
  sprites.push_back(Button("button_blue", kCubeColours[0]));
  sprites.push_back(Button("button_pink", kCubeColours[2]));
  sprites.push_back(Button("button_red", kCubeColours[1]));
  sprites.push_back(Button("button_white", Bytes(250, 251, 255)));
  sprites.push_back(Tab("tab_active", true));
  sprites.push_back(Tab("tab_passive", false));
  sprites.push_back(Panel());
  sprites.push_back(PanelDark());
  sprites.push_back(BarTop());
  sprites.push_back(Pill());
  sprites.push_back(RoundedWhite());
  sprites.push_back(CircleWhite());
  sprites.push_back(Toggle("toggle_on", true));
  sprites.push_back(Toggle("toggle_off", false));
  sprites.push_back(Coin());
  sprites.push_back(Crown());
  sprites.push_back(Hand());
  sprites.push_back(Retry());
  sprites.push_back(Shop());
  sprites.push_back(Settings());
  sprites.push_back(SoundOn());
  sprites.push_back(SoundOff());
  sprites.push_back(VibrationOn());
  sprites.push_back(VibrationOff());
  sprites.push_back(Lock());
  sprites.push_back(Question());
  sprites.push_back(Check());
  sprites.push_back(Close());
  sprites.push_back(MoveIcon());
  sprites.push_back(MoveUsed());
  sprites.push_back(Star());
  sprites.push_back(ArrowRight());
  sprites.push_back(Plus());
  sprites.push_back(WeightUp());
  sprites.push_back(CubePlus());
  sprites.push_back(ColorWheel());
  sprites.push_back(WheelPointer());
  sprites.push_back(Confetti());
  sprites.push_back(Dot());
  sprites.push_back(Glow());
  // The limit matches the five symbols in OwnerSymbol; going higher would repeat the plus sign
  // under a new name.
  for (int owner = 0; owner < 5; ++owner) sprites.push_back(OwnerSymbol(owner));
  return sprites;
}

// The sprite keeps the name it has in PaintAll, so the two lists cannot go into the same Pack
// call.
std::vector<Sprite> UiSprites::PaintSplash() { return {MoveIcon()}; }

Canvas UiSprites::PaintGuideLine() {
  Canvas c(kGuideLineSize, kGuideLineSize);
  // The dot takes up 44 percent of the width and leaves 28 percent clear on each side.
  c.Fill(Circle(vec2(kGuideLineSize * 0.5f), kGuideLineSize * 0.22f), kWhite);
  return c;
}

}  // namespace texgen
