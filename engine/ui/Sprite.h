#pragma once
// A rectangle of a texture atlas drawn by images and inline text sprites, with
// the 9-slice border used to stretch panels and buttons without smearing corners.
#include <string>

#include <glm/glm.hpp>

#include "engine/resources/Texture.h"

namespace engine {

struct Sprite {
  std::string name;
  TexturePtr texture;
  glm::vec4 uv{0, 0, 1, 1};      // u0, v0, u1, v1 with v up
  glm::vec2 size{0, 0};          // pixels
  glm::vec4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels
  glm::vec2 pivot{0.5f, 0.5f};
};

}  // namespace engine
