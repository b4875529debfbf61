#pragma once
// Packs painted sprites into one atlas image with edge-extruded padding and
// writes the JSON index the UI reads. Owns nothing after Pack returns.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/texgen/Image.h"
#include "tools/texgen/Sprite.h"

namespace texgen {

class SpriteAtlas {
 public:
  static constexpr int kPadding = 2;

  struct Result {
    Image image;
    nlohmann::json index;
    bool ok = false;
    std::string error;
  };

  // Picks the smallest power-of-two page (up to 2048 x 2048) that holds every sprite.
  static Result Pack(const std::vector<Sprite>& sprites);
};

}  // namespace texgen
