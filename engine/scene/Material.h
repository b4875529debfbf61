#pragma once
// How a mesh is drawn: colour, main texture and its offset and scale. Shared
// between renderers unless a renderer asks for its own instance, so changing
// a shared material's main texture changes everything drawn with it.
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/resources/Texture.h"

namespace engine {

struct Material {
  std::string name;
  glm::vec4 color{1.0f};
  TexturePtr mainTexture;
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec2 mainTextureScale{1.0f};
  bool transparent = false;
  bool unlit = false;
  // Drawn over the 3D scene with the screen overlay instead of in it: nothing
  // in the scene hides it, it casts and takes no shadow, and moving it redraws
  // only where it is. For a small guide that moves while the board stands still.
  bool overlay = false;

  // Sets a texture by shader property name; only "_MainTex" exists.
  bool SetTexture(std::string_view property, TexturePtr texture) {
    if (property != "_MainTex") return false;
    mainTexture = std::move(texture);
    return true;
  }
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
