#pragma once
// One painted UI sprite before packing: its pixels, its 9-slice border and
// any extra fields its JSON entry carries (pivot, wheel convention). Owns its canvas.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/texgen/Canvas.h"

namespace texgen {

struct Sprite {
  std::string name;
  Canvas canvas;
  std::array<int, 4> border = {0, 0, 0, 0};  // left, bottom, right, top in pixels
  bool tintable = false;                     // white-based, meant to be multiplied by a colour
  nlohmann::json extra = nlohmann::json::object();
};

}  // namespace texgen
