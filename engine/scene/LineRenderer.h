#pragma once
// A straight line between two world points, drawn as a camera-facing ribbon
// with start and end widths and colours; the texture can tile along it.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/Material.h"

namespace engine {

class LineRenderer : public Behaviour {
 public:
  enum class TextureMode { Stretch, Tile };

  std::array<glm::vec3, 2> positions{};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  MaterialPtr material;
  TextureMode textureMode = TextureMode::Stretch;
  // Drawn after the scene with no depth test: a guide that must show even
  // where something stands between it and the camera.
  bool overTheScene = false;

  void SetPosition(int index, const glm::vec3& p) { positions.at(static_cast<size_t>(index)) = p; }
};

}  // namespace engine
