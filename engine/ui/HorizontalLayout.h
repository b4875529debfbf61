#pragma once
// Lines up the active children of its rectangle side by side, centred, and
// fits its own width to them (for rows whose length changes, like move icons).
#include "engine/core/Behaviour.h"

namespace engine {

class HorizontalLayout : public Behaviour {
 public:
  float spacing = 16.0f;
  float padding = 14.0f;

  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace engine
