#pragma once
// The last frame handed to the screen, kept to tell what a new frame changes:
// its 3D scene (camera, light, meshes, lines, particles, world-space quads) or
// only its screen-space overlay. Comparing the plain draw lists costs far less
// than drawing them, so unchanged frames are neither drawn nor presented.
#include <glm/vec2.hpp>

#include "engine/render/RenderFrame.h"

namespace engine {

struct FrameChange {
  bool scene = true;    // anything drawn in 3D, or the target size
  bool overlay = true;  // the screen-space quads and overlay meshes drawn over the scene
  // Where the overlay changed, in target pixels (origin bottom-left): the
  // corners of every quad that differs, as it was and as it is. Only
  // meaningful when the scene did not change; empty when min > max.
  glm::vec2 overlayMin{0.0f};
  glm::vec2 overlayMax{-1.0f};
  bool Any() const { return scene || overlay; }
};

class FrameComparer {
 public:
  // What `next` changes against the frame last remembered, then remembers it.
  // The first frame, and the first after Forget(), changes everything.
  FrameChange Update(const RenderFrame& next);
  // The next frame counts as all new (after the screen lost its contents).
  void Forget() { valid_ = false; }

 private:
  RenderFrame last_;
  bool valid_ = false;
};

}  // namespace engine
