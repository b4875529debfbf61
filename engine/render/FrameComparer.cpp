#include "engine/render/FrameComparer.h"

namespace engine {
namespace {

bool SameScene(const RenderFrame& a, const RenderFrame& b) {
  return a.width == b.width && a.height == b.height && a.clearColour == b.clearColour && a.camera == b.camera &&
         a.light == b.light && a.meshes == b.meshes && a.lines == b.lines && a.particles == b.particles &&
         a.worldQuads == b.worldQuads;
}

}  // namespace

FrameChange FrameComparer::Update(const RenderFrame& next) {
  FrameChange change;
  if (valid_) {
    change.scene = !SameScene(last_, next);
    change.overlay = last_.screenQuads != next.screenQuads;
  }
  // Copy-assigning reuses the lists' capacity: no allocation once sizes settle.
  if (change.scene) {
    last_.width = next.width;
    last_.height = next.height;
    last_.clearColour = next.clearColour;
    last_.camera = next.camera;
    last_.light = next.light;
    last_.meshes = next.meshes;
    last_.lines = next.lines;
    last_.particles = next.particles;
    last_.worldQuads = next.worldQuads;
  }
  if (change.overlay) last_.screenQuads = next.screenQuads;
  valid_ = true;
  return change;
}

}  // namespace engine
