#pragma once
// A UI image: a sprite (or a plain rectangle without one) tinted by its colour;
// sliced images stretch their middle and keep their 9-slice corners.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  bool preserveAspect = false;
  // Scales the 9-slice border (1 = the sprite's pixels in canvas units).
  float borderScale = 1.0f;
};

}  // namespace engine
