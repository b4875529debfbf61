#pragma once
// How a colour looks to a viewer with a colour-vision deficiency, and how far
// apart two colours look: the palette is checked with it so that the player's
// colour stays apart from every opponent's. Simulation after Machado, Oliveira
// and Fernandes (2009) at full severity, in linear RGB; distance is CIEDE2000.
#include <array>
#include <cmath>

#include "tools/texgen/Colour.h"

namespace texgen {

enum class Deficiency { None, Protanopia, Deuteranopia, Tritanopia };

namespace vision_detail {

using Matrix = std::array<std::array<float, 3>, 3>;

inline const Matrix& MatrixFor(Deficiency d) {
  static const Matrix kNone{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  static const Matrix kProtan{
      {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
  static const Matrix kDeutan{
      {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
  static const Matrix kTritan{
      {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};
  switch (d) {
    case Deficiency::Protanopia: return kProtan;
    case Deficiency::Deuteranopia: return kDeutan;
    case Deficiency::Tritanopia: return kTritan;
    case Deficiency::None: break;
  }
  return kNone;
}

// Channels at or below 0.04045 take the straight segment and the rest the power curve; 0.5 becomes
// about 0.214.
inline double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

struct Lab {
  double l, a, b;
};

inline Lab LabOfLinear(const std::array<double, 3>& rgb) {
  // Dividing x and z by the white point makes white give x = y = z = 1, hence l = 100 and a = b =
  // 0.
  const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
  // The straight branch avoids the cube root's infinite slope at zero. Both branches meet near
  // 0.207 at the threshold, and black gives 16/116, which makes l exactly the bottom of the scale.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

}  // namespace vision_detail

// The colour as seen with `d`, in CIELAB.
inline vision_detail::Lab SeenAs(Rgba c, Deficiency d) {
  const auto& m = vision_detail::MatrixFor(d);
  const std::array<double, 3> lin{vision_detail::ToLinear(c.r), vision_detail::ToLinear(c.g),
                                  vision_detail::ToLinear(c.b)};
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
  return vision_detail::LabOfLinear(out);
}

// CIEDE2000 colour difference: about 1 is the smallest a viewer notices; two
// cube colours want 20 or more to be told apart at a glance.
inline double DeltaE2000(vision_detail::Lab p, vision_detail::Lab q) {
  constexpr double kPi = 3.14159265358979323846;
  auto rad = [](double deg) { return deg * kPi / 180.0; };
  auto deg = [](double r) { return r * 180.0 / kPi; };
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cBar = (c1 + c2) / 2;
  const double g = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  auto hue = [&](double b, double a) {
    double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dh = h2 - h1;
  if (c1p * c2p == 0)
    dh = 0;
  else if (dh > 180)
    dh -= 360;
  else if (dh < -180)
    dh += 360;
  const double dL = q.l - p.l, dC = c2p - c1p, dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
  const double lBar = (p.l + q.l) / 2, cBarP = (c1p + c2p) / 2;
  double hBar = h1 + h2;
  if (c1p * c2p != 0) {
    if (std::abs(h1 - h2) <= 180)
      hBar = (h1 + h2) / 2;
    else
      hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                   0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
  const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
  const double rc = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
  const double sc = 1 + 0.045 * cBarP, sh = 1 + 0.015 * cBarP * t;
  const double rt = -std::sin(rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

inline double ApparentDifference(Rgba x, Rgba y, Deficiency d) { return DeltaE2000(SeenAs(x, d), SeenAs(y, d)); }

}  // namespace texgen
