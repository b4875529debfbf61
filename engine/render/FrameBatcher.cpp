#include "engine/render/FrameBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/packing.hpp>

#include "engine/render/CameraMath.h"

namespace engine {
namespace {

constexpr uint32_t kFlagMask = kMeshTransparent | kMeshUnlit | kMeshCastsShadow;
constexpr float kShadowRadiusStep = 0.5f;    // quantised so the map does not swim as objects move
constexpr float kShadowDepthMargin = 20.0f;  // receivers far below the casters still get a depth
constexpr float kMinLineLength = 1e-6f;
constexpr glm::vec4 kOverlayHalo{1.0f, 1.0f, 1.0f, 0.85f};
constexpr float kOverlayHaloWidth = 1.9f;  // of the line's own width
constexpr float kMinDistScale = 1e-3f;     // a zero scale would divide by zero in the shader

// Red ends up in the lowest byte, and components outside 0 to 1 are cut off rather than wrapped.
uint32_t Pack(const glm::vec4& colour) { return glm::packUnorm4x8(glm::clamp(colour, 0.0f, 1.0f)); }

// Handles count from one, so id 3 is meshes[2]. Id 0, an id past the end and a mesh no longer
// alive all give nullptr.
const MeshInfo* Find(const std::vector<MeshInfo>& meshes, MeshHandle handle) {
  if (handle.id == 0 || handle.id > meshes.size()) return nullptr;
  const MeshInfo& info = meshes[handle.id - 1];
  return info.alive ? &info : nullptr;
}

// The longest of the three axis columns, so a bounding sphere scaled by it still encloses a mesh
// stretched unevenly along its axes.
float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

InstanceAttributes Attributes(const MeshInstance& m) {
  return {m.model, m.colour, glm::vec4(m.uvScale, m.uvOffset), glm::vec4(m.blendWeight, 0.0f, 0.0f, 0.0f)};
}

// Only where a caster is and how tall it is reaches the shadow map.
bool SameShape(const InstanceAttributes& a, const InstanceAttributes& b) {
  return a.model == b.model && a.blend == b.blend;
}

}  // namespace

// The larger quad count of the two arrays, not their sum: 400 colour and 120 UI vertices give 100.
uint32_t BatchedFrame::QuadCount() const {
  return static_cast<uint32_t>(std::max(colourVertices.size(), uiVertices.size()) / 4);
}

const BatchedFrame& FrameBatcher::Build(const RenderFrame& frame, const std::vector<MeshInfo>& meshes) {
  // The camera members come first because detail choice, depth sorting, lines and particles all
  // read them.
  view_ = frame.camera.view;
  projection_ = frame.camera.projection;
  targetHeight_ = static_cast<float>(frame.height);
  cameraPosition_ = CameraPosition(view_);
  BuildMeshBatches(frame, meshes);
  FitShadow(frame, meshes);
  CompareShadow();
  out_.colourVertices.clear();
  BuildLines(frame);
  BuildParticles(frame);
  out_.uiVertices.clear();
  BuildQuads(frame.worldQuads, out_.worldQuadBatches);
  BuildQuads(frame.screenQuads, out_.screenQuadBatches);
  CountStats(meshes);
  return out_;
}

void FrameBatcher::BuildMeshBatches(const RenderFrame& frame, const std::vector<MeshInfo>& meshes) {
  batchByKey_.clear();
  pending_.clear();
  instanceBatch_.resize(frame.meshes.size());
  out_.stats = {};
  constexpr uint32_t kSkip = UINT32_MAX;

  // Pass 1: which batch each instance joins, and how big each batch is.
  for (size_t i = 0; i < frame.meshes.size(); ++i) {
    const MeshInstance& m = frame.meshes[i];
    const MeshInfo* info = Find(meshes, m.mesh);
    if (!info) {
      instanceBatch_[i] = kSkip;
      ++out_.stats.skippedInstances;
      continue;
    }
    const MeshHandle mesh = DetailFor(m, *info, meshes);
    const uint32_t flags = m.flags & kFlagMask;
    const uint64_t key = (uint64_t{mesh.id} << 40) | (uint64_t{m.texture.id} << 8) | flags;
    auto [it, added] = batchByKey_.try_emplace(key, static_cast<uint32_t>(pending_.size()));
    if (added) pending_.push_back({mesh, m.texture, flags, 0, 0});
    ++pending_[it->second].count;
    instanceBatch_[i] = it->second;
  }

  // Opaque batches first, then transparent, each in order of first appearance.
  out_.opaque.clear();
  out_.transparent.clear();
  uint32_t offset = 0;
  for (int transparentPass = 0; transparentPass < 2; ++transparentPass) {
    for (PendingBatch& p : pending_) {
      if (((p.flags & kMeshTransparent) != 0) != (transparentPass == 1)) continue;
      p.cursor = offset;
      auto& list = transparentPass ? out_.transparent : out_.opaque;
      list.push_back({p.mesh, p.texture, p.flags, offset, p.count});
      offset += p.count;
    }
  }

  // Overlay meshes go last, one batch each: a frame holds few.
  out_.overlayMeshes.clear();
  for (const OverlayMesh& o : frame.overlayMeshes) {
    if (!Find(meshes, o.instance.mesh)) {
      ++out_.stats.skippedInstances;
      continue;
    }
    out_.overlayMeshes.push_back({o.instance.mesh, o.instance.texture, o.instance.flags & kFlagMask, offset, 1});
    ++offset;
  }

  // Pass 2: fill each batch's run of instance attributes.
  out_.instances.resize(offset);
  for (size_t i = 0; i < frame.meshes.size(); ++i) {
    if (instanceBatch_[i] == kSkip) continue;
    const MeshInstance& m = frame.meshes[i];
    out_.instances[pending_[instanceBatch_[i]].cursor++] = Attributes(m);
  }
  for (size_t i = 0, b = 0; i < frame.overlayMeshes.size(); ++i) {
    const MeshInstance& m = frame.overlayMeshes[i].instance;
    if (Find(meshes, m.mesh)) out_.instances[out_.overlayMeshes[b++].first] = Attributes(m);
  }

  // Blended instances draw back to front within their batch.
  const glm::vec3 forward = glm::vec3(glm::inverse(view_)[2]);
  for (const MeshBatch& b : out_.transparent) {
    sortScratch_.clear();
    for (uint32_t k = 0; k < b.count; ++k) {
      const glm::vec3 p(out_.instances[b.first + k].model[3]);
      sortScratch_.push_back({glm::dot(p - cameraPosition_, forward), b.first + k});
    }
    std::stable_sort(sortScratch_.begin(), sortScratch_.end(),
                     [](const auto& a, const auto& c) { return a.first > c.first; });
    instanceScratch_.clear();
    for (const auto& s : sortScratch_) instanceScratch_.push_back(out_.instances[s.second]);
    std::copy(instanceScratch_.begin(), instanceScratch_.end(), out_.instances.begin() + b.first);
  }

  out_.shadowCasters.clear();
  if (frame.light.shadowStrength > 0.0f) {
    for (uint32_t i = 0; i < out_.opaque.size(); ++i) {
      if (out_.opaque[i].flags & kMeshCastsShadow) out_.shadowCasters.push_back(i);
    }
  }
  out_.shadowPass = !out_.shadowCasters.empty();
}

// Far or small on screen, a mesh's detail is spent on vertices that cover a
// pixel or less: the software rasteriser's vertex work is what a big board costs.
MeshHandle FrameBatcher::DetailFor(const MeshInstance& m, const MeshInfo& info,
                                   const std::vector<MeshInfo>& meshes) const {
  if (!info.lowDetail || !Find(meshes, info.lowDetail) || targetHeight_ <= 0.0f) return m.mesh;
  // The unstretched bounds: a cube grown tall keeps edges as thin as before.
  const glm::vec3 centre(m.model * glm::vec4(info.boundsCentre, 1.0f));
  const float radius = info.boundsRadius * MaxScale(m.model);
  // An orthographic matrix has 1 in this corner, a perspective one 0. Depth 1 then makes the size
  // below independent of distance.
  const bool orthographic = projection_[3][3] == 1.0f;
  const float depth = orthographic ? 1.0f : (view_ * glm::vec4(centre, 1.0f)).z;
  if (depth <= radius) return m.mesh;  // at or behind the eye: near, so detailed
  // Radius 0.5 at depth 20, with a projection scale of 2 and a 960-pixel target, covers 0.05 * 2 *
  // 0.5 * 960 = 48 pixels.
  const float pixelsAcross = 2.0f * radius / depth * std::abs(projection_[1][1]) * 0.5f * targetHeight_;
  return pixelsAcross < info.lowDetailBelowPixels ? info.lowDetail : m.mesh;
}

void FrameBatcher::FitShadow(const RenderFrame& frame, const std::vector<MeshInfo>& meshes) {
  if (!out_.shadowPass) return;
  glm::vec3 centre(frame.light.shadowBounds);
  float radius = frame.light.shadowBounds.w;
  if (radius <= 0.0f) {
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (uint32_t index : out_.shadowCasters) {
      const MeshBatch& b = out_.opaque[index];
      const MeshInfo& info = *Find(meshes, b.mesh);
      for (uint32_t k = 0; k < b.count; ++k) {
        const InstanceAttributes& a = out_.instances[b.first + k];
        const glm::vec3 c(a.model * glm::vec4(info.boundsCentre, 1.0f));
        const float r = (info.boundsRadius + info.maxDeltaLength * std::abs(a.blend.x)) * MaxScale(a.model);
        lo = glm::min(lo, c - r);
        hi = glm::max(hi, c + r);
      }
    }
    centre = (lo + hi) * 0.5f;
    radius = glm::length(hi - lo) * 0.5f;
  }
  radius = std::max(kShadowRadiusStep, std::ceil(radius / kShadowRadiusStep) * kShadowRadiusStep);

  glm::vec3 dir = glm::normalize(frame.light.direction);
  if (!std::isfinite(dir.x)) dir = {0.0f, -1.0f, 0.0f};
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  // Snap the centre to whole texels in light space so static shadows hold still.
  const glm::mat4 rotation = glm::lookAtLH(glm::vec3(0.0f), dir, up);
  const float texel = 2.0f * radius / static_cast<float>(kShadowMapSize);
  glm::vec3 lightCentre(rotation * glm::vec4(centre, 1.0f));
  lightCentre.x = std::floor(lightCentre.x / texel) * texel;
  lightCentre.y = std::floor(lightCentre.y / texel) * texel;
  centre = glm::vec3(glm::inverse(rotation) * glm::vec4(lightCentre, 1.0f));

  const float distance = radius + kShadowDepthMargin;
  const glm::mat4 view = glm::lookAtLH(centre - dir * distance, centre, up);
  const glm::mat4 projection =
      glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, distance + radius + kShadowDepthMargin);
  out_.lightViewProjection = projection * view;
  out_.shadowTexelWorld = texel;
}

void FrameBatcher::CompareShadow() {
  if (!out_.shadowPass) {
    lastCasterBatches_.clear();
    lastCasters_.clear();
    out_.shadowChanged = true;
    return;
  }
  // Compared in place, then remembered; the lists keep their capacity.
  bool same = out_.lightViewProjection == lastLightViewProjection_;
  size_t batch = 0, instance = 0;
  for (uint32_t index : out_.shadowCasters) {
    const MeshBatch& b = out_.opaque[index];
    const uint64_t key = (uint64_t{b.mesh.id} << 32) | b.count;
    same = same && batch < lastCasterBatches_.size() && lastCasterBatches_[batch] == key &&
           instance + b.count <= lastCasters_.size() &&
           std::equal(out_.instances.begin() + b.first, out_.instances.begin() + b.first + b.count,
                      lastCasters_.begin() + static_cast<std::ptrdiff_t>(instance), SameShape);
    ++batch;
    instance += b.count;
  }
  same = same && batch == lastCasterBatches_.size() && instance == lastCasters_.size();
  out_.shadowChanged = !same;
  if (same) return;
  lastLightViewProjection_ = out_.lightViewProjection;
  lastCasterBatches_.clear();
  lastCasters_.clear();
  for (uint32_t index : out_.shadowCasters) {
    const MeshBatch& b = out_.opaque[index];
    lastCasterBatches_.push_back((uint64_t{b.mesh.id} << 32) | b.count);
    lastCasters_.insert(lastCasters_.end(), out_.instances.begin() + b.first,
                        out_.instances.begin() + b.first + b.count);
  }
}

void FrameBatcher::BuildLines(const RenderFrame& frame) {
  out_.lineBatches.clear();
  out_.overlayLineBatches.clear();
  for (const LineSegment& line : frame.lines) {
    const glm::vec3 along = line.p1 - line.p0;
    const float length = glm::length(along);
    if (length < kMinLineLength) continue;
    auto side = [&](const glm::vec3& p, float width) {
      glm::vec3 s = glm::cross(along, cameraPosition_ - p);
      const float l = glm::length(s);
      return l > 0.0f ? s * (0.5f * width / l) : glm::vec3(0.0f);
    };
    auto ribbon = [&](float widthScale, uint32_t c0, uint32_t c1, TextureHandle texture) {
      const glm::vec3 s0 = side(line.p0, line.startWidth * widthScale);
      const glm::vec3 s1 = side(line.p1, line.endWidth * widthScale);
      const float uEnd = line.tiling > 0.0f ? length * line.tiling : 1.0f;
      const auto quad = static_cast<uint32_t>(out_.colourVertices.size() / 4);
      out_.colourVertices.push_back({line.p0 - s0, {0.0f, 0.0f}, c0});
      out_.colourVertices.push_back({line.p1 - s1, {uEnd, 0.0f}, c1});
      out_.colourVertices.push_back({line.p1 + s1, {uEnd, 1.0f}, c1});
      out_.colourVertices.push_back({line.p0 + s0, {0.0f, 1.0f}, c0});
      std::vector<QuadBatch>& batches = line.overTheScene ? out_.overlayLineBatches : out_.lineBatches;
      // Batched by texture only while the quads run on: the other list may have taken some between.
      if (batches.empty() || batches.back().texture != texture ||
          batches.back().firstQuad + batches.back().quadCount != quad) {
        batches.push_back({texture, {}, quad, 0});
      }
      ++batches.back().quadCount;
    };
    // Drawn over whatever stands there, a line may cross its own colour (a
    // red line over a red cube): a pale band under it keeps it apart.
    if (line.overTheScene) {
      const uint32_t halo = Pack(kOverlayHalo);
      ribbon(kOverlayHaloWidth, halo, halo, TextureHandle{});
    }
    ribbon(1.0f, Pack(line.startColour), Pack(line.endColour), line.texture);
  }
}

void FrameBatcher::BuildParticles(const RenderFrame& frame) {
  out_.particleBatches.clear();
  if (frame.particles.empty()) return;
  const glm::mat4 pose = glm::inverse(view_);
  const glm::vec3 right(pose[0]), up(pose[1]), forward(pose[2]);
  // One batch per texture, blended back to front inside it.
  sortScratch_.clear();
  for (uint32_t i = 0; i < frame.particles.size(); ++i) {
    sortScratch_.push_back({glm::dot(frame.particles[i].position - cameraPosition_, forward), i});
  }
  // Comparing texture ids first puts equal textures side by side, which the merge test below needs
  // to make one batch per texture.
  std::sort(sortScratch_.begin(), sortScratch_.end(), [&](const auto& a, const auto& b) {
    const uint32_t ta = frame.particles[a.second].texture.id, tb = frame.particles[b.second].texture.id;
    return ta != tb ? ta < tb : a.first > b.first;
  });
  for (const auto& [depth, index] : sortScratch_) {
    const Particle& p = frame.particles[index];
    const float half = 0.5f * p.size;
    // The axes are turned and scaled to half the size in one step: rotation 0 gives right * half
    // and up * half, and a positive angle turns right towards up.
    const float c = std::cos(p.rotation) * half, s = std::sin(p.rotation) * half;
    const glm::vec3 r = right * c + up * s;
    const glm::vec3 u = up * c - right * s;
    const uint32_t colour = Pack(p.colour);
    const auto quad = static_cast<uint32_t>(out_.colourVertices.size() / 4);
    out_.colourVertices.push_back({p.position - r - u, {0.0f, 0.0f}, colour});
    out_.colourVertices.push_back({p.position + r - u, {1.0f, 0.0f}, colour});
    out_.colourVertices.push_back({p.position + r + u, {1.0f, 1.0f}, colour});
    out_.colourVertices.push_back({p.position - r + u, {0.0f, 1.0f}, colour});
    if (out_.particleBatches.empty() || out_.particleBatches.back().texture != p.texture) {
      out_.particleBatches.push_back({p.texture, {}, quad, 0});
    }
    ++out_.particleBatches.back().quadCount;
  }
}

void FrameBatcher::BuildQuads(const std::vector<Quad>& quads, std::vector<QuadBatch>& batches) {
  batches.clear();
  // A batch binds one sprite texture and one font texture; it only breaks
  // when a quad needs a different texture in a slot already taken.
  bool spriteSet = false, fontSet = false;
  for (const Quad& q : quads) {
    const bool text = q.kind == QuadKind::SdfText;
    const bool fits = !batches.empty() && (text ? (!fontSet || batches.back().fontTexture == q.texture)
                                                : (!spriteSet || batches.back().texture == q.texture));
    if (!fits) {
      batches.push_back({{}, {}, static_cast<uint32_t>(out_.uiVertices.size() / 4), 0});
      spriteSet = fontSet = false;
    }
    QuadBatch& b = batches.back();
    if (text) {
      b.fontTexture = q.texture;
      fontSet = true;
    } else {
      b.texture = q.texture;
      spriteSet = true;
    }
    ++b.quadCount;
    const uint32_t colour = Pack(q.colour);
    const uint32_t outline = Pack(q.sdf.outlineColour);
    const glm::vec3 sdf(text ? 1.0f : 0.0f, std::max(q.sdf.pixelDistScale, kMinDistScale),
                        std::max(q.sdf.outlineWidth, 0.0f));
    const glm::vec2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    for (int k = 0; k < 4; ++k) out_.uiVertices.push_back({q.corners[k], uvs[k], colour, outline, sdf});
  }
}

void FrameBatcher::CountStats(const std::vector<MeshInfo>& meshes) {
  FrameStats& s = out_.stats;
  auto meshTriangles = [&](const MeshBatch& b) {
    return static_cast<int64_t>(Find(meshes, b.mesh)->indexCount / 3) * b.count;
  };
  for (uint32_t index : out_.shadowCasters) {
    ++s.drawCalls;
    s.triangles += meshTriangles(out_.opaque[index]);
  }
  for (const auto* list : {&out_.opaque, &out_.transparent, &out_.overlayMeshes}) {
    for (const MeshBatch& b : *list) {
      ++s.drawCalls;
      s.instances += static_cast<int>(b.count);
      s.triangles += meshTriangles(b);
    }
  }
  for (const auto* list : {&out_.lineBatches, &out_.overlayLineBatches, &out_.particleBatches, &out_.worldQuadBatches,
                           &out_.screenQuadBatches}) {
    for (const QuadBatch& b : *list) {
      ++s.drawCalls;
      s.triangles += 2 * static_cast<int64_t>(b.quadCount);
    }
  }
}

}  // namespace engine
