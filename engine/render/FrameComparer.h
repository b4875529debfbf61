#pragma once
// The last frame handed to the screen, kept to tell what a new frame changes:
// its 3D scene (camera, light, meshes, lines, particles, world-space quads) or
// only its screen-space overlay. Comparing the plain draw lists costs far less
// than drawing them, so unchanged frames are neither drawn nor presented.
#include "engine/render/RenderFrame.h"

namespace engine {

struct FrameChange {
  bool scene = true;    // anything drawn in 3D, or the target size
  bool overlay = true;  // the screen-space quads drawn over the scene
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
