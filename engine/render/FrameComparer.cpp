#include "engine/render/FrameComparer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {
namespace {

bool SameScene(const RenderFrame& a, const RenderFrame& b) {
  return a.width == b.width && a.height == b.height && a.clearColour == b.clearColour && a.camera == b.camera &&
         a.light == b.light && a.meshes == b.meshes && a.lines == b.lines && a.particles == b.particles &&
         a.worldQuads == b.worldQuads;
}

void Grow(FrameChange& change, const Quad& q) {
  for (const glm::vec3& c : q.corners) {
    change.overlayMin = glm::min(change.overlayMin, glm::vec2(c));
    change.overlayMax = glm::max(change.overlayMax, glm::vec2(c));
  }
}

void Grow(FrameChange& change, const OverlayMesh& m) {
  change.overlayMin = glm::min(change.overlayMin, m.screenMin);
  change.overlayMax = glm::max(change.overlayMax, m.screenMax);
}

// Grows the change by the bounds of the entries that differ, old and new, compared in list order.
template <class T>
void GrowByDifferences(const std::vector<T>& last, const std::vector<T>& next, FrameChange& change) {
  for (size_t i = 0; i < std::max(last.size(), next.size()); ++i) {
    const bool inLast = i < last.size(), inNext = i < next.size();
    if (inLast && inNext && last[i] == next[i]) continue;
    change.overlay = true;
    if (inLast) Grow(change, last[i]);
    if (inNext) Grow(change, next[i]);
  }
}

void OverlayBounds(const RenderFrame& last, const RenderFrame& next, FrameChange& change) {
  change.overlay = false;
  change.overlayMin = glm::vec2(INFINITY);
  change.overlayMax = glm::vec2(-INFINITY);
  GrowByDifferences(last.overlayMeshes, next.overlayMeshes, change);
  GrowByDifferences(last.screenQuads, next.screenQuads, change);
}

}  // namespace

FrameChange FrameComparer::Update(const RenderFrame& next) {
  FrameChange change;
  if (valid_) {
    change.scene = !SameScene(last_, next);
    OverlayBounds(last_, next, change);
  } else {
    change.overlayMin = {0.0f, 0.0f};
    change.overlayMax = {float(next.width), float(next.height)};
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
  if (change.overlay) {
    last_.overlayMeshes = next.overlayMeshes;
    last_.screenQuads = next.screenQuads;
  }
  valid_ = true;
  return change;
}

}  // namespace engine
