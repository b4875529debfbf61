#pragma once
// A texture named by its resource path. The renderer uploads it the first time
// it is drawn and keeps the GPU handle here; headless runs never upload.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct Texture {
  std::string path;  // resource path under the asset folder
  bool repeat = false;
  uint32_t handle = 0;  // set by the renderer
  glm::ivec2 size{0, 0};
};
using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
