#pragma once
// Paints every UI sprite (buttons, panels, icons, the colour wheel, the
// tutorial hand) and the dotted guide-line texture. Stateless painter.
#include <vector>

#include "tools/texgen/Canvas.h"
#include "tools/texgen/Sprite.h"

namespace texgen {

class UiSprites {
 public:
  static constexpr int kGuideLineSize = 64;

  static std::vector<Sprite> PaintAll();
  // What the splash draws, for an atlas of its own: the first frame need
  // not wait for the whole UI atlas.
  static std::vector<Sprite> PaintSplash();
  // White dots on transparent, one dot per texture width, tileable along u.
  static Canvas PaintGuideLine();
};

}  // namespace texgen
