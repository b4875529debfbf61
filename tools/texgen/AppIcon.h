#pragma once
// Paints the web app's home-screen icon at any size: three of the game's
// cubes on a sky square. The plain icon is a rounded square; the maskable one
// fills its square and keeps the cubes inside the centre circle that every
// launcher's mask leaves. Stateless painter.
#include "tools/texgen/Image.h"

namespace texgen {

class AppIcon {
 public:
  // Launchers may cut a maskable icon down to a circle of this share of its size.
  static constexpr float kMaskableSafeShare = 0.8f;

  static Image Paint(int size, bool maskable);
};

}  // namespace texgen
