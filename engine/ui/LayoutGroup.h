#pragma once
// Lines up the active children of its rectangle in a row (centred) or a column
// (from the top), and fits its own size along that axis to them: for rows and
// lists whose length changes, like move icons or score rows.
#include "engine/core/Behaviour.h"

namespace engine {

class LayoutGroup : public Behaviour {
 public:
  enum class Axis { Horizontal, Vertical };

  Axis axis = Axis::Horizontal;
  float spacing = 16.0f;
  float padding = 14.0f;

  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace engine
