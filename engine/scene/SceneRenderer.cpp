#include "engine/scene/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshFactory.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int kPruneEveryFrames = 300;
// A particle fades out over the last this many seconds of its life.
constexpr float kParticleFadeSeconds = 0.4f;
// Below this many pixels across, a cube's rounded edges are under a pixel wide.
constexpr float kLowDetailCubePixels = 28.0f;

HorizontalAlignment ToLayout(Text::HAlign a) {
  switch (a) {
    case Text::HAlign::Left: return HorizontalAlignment::Left;
    case Text::HAlign::Center: return HorizontalAlignment::Center;
    case Text::HAlign::Right: return HorizontalAlignment::Right;
  }
  return HorizontalAlignment::Center;
}

VerticalAlignment ToLayout(Text::VAlign a) {
  switch (a) {
    case Text::VAlign::Top: return VerticalAlignment::Top;
    case Text::VAlign::Middle: return VerticalAlignment::Middle;
    case Text::VAlign::Bottom: return VerticalAlignment::Bottom;
  }
  return VerticalAlignment::Middle;
}

// Corners run from lo along the x axis and round to the top left: (lo, lo), (hi, lo), (hi, hi),
// (lo, hi). uvLo belongs to the lo corner and uvHi to the hi corner, so a caller flips a texture
// by swapping uv values and not by reordering corners.
Quad MakeQuad(const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& colour,
              TextureHandle texture) {
  Quad q;
  q.corners = {glm::vec3(m * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(m * glm::vec4(hi.x, lo.y, 0, 1)),
               glm::vec3(m * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(m * glm::vec4(lo.x, hi.y, 0, 1))};
  q.uvMin = uvLo;
  q.uvMax = uvHi;
  q.colour = colour;
  q.texture = texture;
  return q;
}

// The shadow or outline copies a graphic gets drawn under it.
std::vector<glm::vec2> EffectOffsets(const Shadow& s) {
  glm::vec2 d = s.effectDistance;
  if (!s.outline) return {d};
  // An outline is four copies on the diagonals: a distance of (1, -1) gives (1, -1), (1, 1), (-1,
  // -1) and (-1, 1). Each copy adds a full set of the graphic's quads.
  return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

}  // namespace

SceneRenderer::SceneRenderer(RenderBackend& backend, Resources& resources, const RoundedBoxShape& roundedBox,
                             const std::string& fontPath)
    : backend_(backend), resources_(resources), font_(Font::Load(fontPath)) {
  CreateDeviceObjects(roundedBox);
}

SceneRenderer::SceneRenderer(RenderBackend& backend, Resources& resources, const RoundedBoxShape& roundedBox,
                             AssetPreload& preload)
    : preload_(&preload), backend_(backend), resources_(resources), font_(preload.TakeFont()) {
  CreateDeviceObjects(roundedBox);
}

void SceneRenderer::CreateDeviceObjects(const RoundedBoxShape& roundedBox) {
  TextureOptions opts;
  opts.flipY = false;  // the atlas uvs count v from the buffer's first row
  opts.mipmaps = false;
  fontTexture_ =
      backend_.CreateTexture(font_.AtlasWidth(), font_.AtlasHeight(), TextureFormat::R8, font_.AtlasPixels(), opts);
  font_.DropAtlasPixels();
  box_ = backend_.CreateMesh(MeshFactory::UnitBox(1.0f));
  roundedBox_ = backend_.CreateMesh(MeshFactory::RoundedBox(roundedBox));
  backend_.SetLowDetail(roundedBox_, backend_.CreateMesh(MeshFactory::RoundedBoxLowDetail(roundedBox)),
                        kLowDetailCubePixels);
  quad_ = backend_.CreateMesh(MeshFactory::Quad());
}

// A handle of 0 marks a texture that is not loaded yet. The id is written back into the shared
// Texture, so everything that uses it triggers one load, and later calls just return the stored
// id. A null texture gives a default handle. The image is taken from the preload, if there is one,
// under the resolved path, the same form of path that TextureFiles lists.
TextureHandle SceneRenderer::Upload(Texture* texture) {
  if (!texture) return {};
  if (texture->handle == 0) {
    TextureOptions opts;
    opts.repeat = texture->repeat;
    std::string path = resources_.PathOf(texture->path);
    TextureHandle h = backend_.LoadTexture(path, opts, preload_ ? preload_->TakeImage(path) : std::nullopt);
    texture->handle = h.id;
    texture->size = backend_.TextureSize(h);
  }
  return TextureHandle{texture->handle};
}

std::vector<std::string> SceneRenderer::TextureFiles(World& world, const UiSystem& ui, const Resources& resources) {
  std::vector<std::string> files;
  auto add = [&](const Texture* t) {
    // Textures that already have a handle are left out, so after a scene has been drawn only the
    // new ones are listed.
    if (!t || t->handle != 0 || t->path.empty()) return;
    std::string path = resources.PathOf(t->path);
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(std::move(path));
  };
  auto addMaterial = [&](const Material* m) {
    if (m) add(m->mainTexture.get());
  };
  auto addSprite = [&](const Sprite* s) {
    if (s) add(s->texture.get());
  };
  world.ForEachBehaviour<MeshRenderer>([&](MeshRenderer& r) {
    if (r.IsActiveAndEnabled()) addMaterial(r.DrawMaterial());
  });
  world.ForEachBehaviour<LineRenderer>([&](LineRenderer& l) {
    if (l.IsActiveAndEnabled()) addMaterial(l.material.get());
  });
  world.ForEachBehaviour<ParticleSystem>([&](ParticleSystem& ps) {
    if (ps.Owner().ActiveInHierarchy()) addMaterial(ps.material.get());
  });
  for (const auto& list : {ui.CollectWorldSpace(world), ui.CollectScreenSpace(world)}) {
    for (const auto& entry : list) {
      for (const Graphic* g : entry.graphics) {
        if (!g->Owner().ActiveInHierarchy()) continue;
        if (const auto* image = dynamic_cast<const Image*>(g)) {
          const auto* button = image->GetComponent<Button>();
          // A button can swap the sprite of its target graphic, so the state sprite is listed
          // here, by the same test AddImage uses. If the two differed, the wrong file would be
          // decoded early and the drawn one loaded late.
          addSprite(button && button->targetGraphic == image ? button->StateSprite() : image->sprite);
        }
        if (const auto* text = dynamic_cast<const Text*>(g))
          for (const Sprite* s : text->sprites) addSprite(s);
      }
    }
  }
  return files;
}

const TextLayout& SceneRenderer::LayoutOf(const Text& text) {
  CachedLayout& c = layouts_[text.Owner().Id()];
  const RectTransform* rt = text.Rect();
  glm::vec2 rect = rt ? rt->Size() : glm::vec2(0);
  int align =
      static_cast<int>(text.hAlign) * 4 + static_cast<int>(text.vAlign) + (text.rich ? 16 : 0) + (text.wrap ? 32 : 0);
  if (c.version != text.Version() || c.fontSize != text.fontSize || c.rect != rect || c.align != align) {
    std::vector<float> aspects;
    for (const Sprite* s : text.sprites) aspects.push_back(s && s->size.y > 0 ? s->size.x / s->size.y : 1.0f);
    TextLayoutSettings settings;
    settings.fontSize = text.fontSize;
    settings.rectSize = rect;
    settings.horizontal = ToLayout(text.hAlign);
    settings.vertical = ToLayout(text.vAlign);
    settings.wordWrap = text.wrap;
    settings.rich = text.rich;
    settings.spriteAspects = aspects;
    c.layout.Build(font_, text.GetText(), settings);
    c.version = text.Version();
    c.fontSize = text.fontSize;
    c.rect = rect;
    c.align = align;
  }
  return c.layout;
}

void SceneRenderer::AddImage(const Image& image, const glm::mat4& m, const glm::vec4& colour, const glm::vec2& offset,
                             std::vector<Quad>& out) {
  const RectTransform* rt = image.Rect();
  if (!rt) return;
  const Sprite* sprite = image.sprite;
  if (auto* button = image.GetComponent<Button>(); button && button->targetGraphic == &image)
    sprite = button->StateSprite();
  glm::vec2 lo = rt->RectMin() + offset, hi = rt->RectMax() + offset;
  TextureHandle tex = sprite ? Upload(sprite->texture.get()) : TextureHandle{};
  glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
  if (image.preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
    glm::vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    float aspect = sprite->size.x / sprite->size.y;
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    lo = centre - size * 0.5f;
    hi = centre + size * 0.5f;
  }
  bool sliced = image.type == Image::Type::Sliced && sprite && sprite->size.x > 0 &&
                (sprite->border.x + sprite->border.y + sprite->border.z + sprite->border.w) > 0;
  if (!sliced) {
    out.push_back(MakeQuad(m, lo, hi, {uv.x, uv.y}, {uv.z, uv.w}, colour, tex));
    return;
  }
  // Nine pieces: the border keeps its size (scaled, and shrunk to fit a small rect).
  glm::vec4 b = sprite->border * image.borderScale;  // left, bottom, right, top
  glm::vec2 size = hi - lo;
  float sx = std::min(1.0f, size.x / std::max(1e-3f, b.x + b.z));
  float sy = std::min(1.0f, size.y / std::max(1e-3f, b.y + b.w));
  float xs[4] = {lo.x, lo.x + b.x * sx, hi.x - b.z * sx, hi.x};
  float ys[4] = {lo.y, lo.y + b.y * sy, hi.y - b.w * sy, hi.y};
  glm::vec2 uvPerPx = {(uv.z - uv.x) / sprite->size.x, (uv.w - uv.y) / sprite->size.y};
  float us[4] = {uv.x, uv.x + sprite->border.x * uvPerPx.x, uv.z - sprite->border.z * uvPerPx.x, uv.z};
  float vs[4] = {uv.y, uv.y + sprite->border.y * uvPerPx.y, uv.w - sprite->border.w * uvPerPx.y, uv.w};
  for (int yi = 0; yi < 3; ++yi)
    for (int xi = 0; xi < 3; ++xi) {
      if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
      out.push_back(MakeQuad(m, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]},
                             colour, tex));
    }
}

void SceneRenderer::AddText(const Text& text, const glm::mat4& m, const glm::vec4& colour, const glm::vec2& offset,
                            float pixelsPerUnit, bool shadowPass, std::vector<Quad>& out) {
  const TextLayout& layout = LayoutOf(text);
  (void)pixelsPerUnit;
  // The layout is centred on the rectangle; the object's origin is its pivot.
  glm::vec2 centre(0.0f);
  if (const RectTransform* rt = text.Rect()) centre = (rt->RectMin() + rt->RectMax()) * 0.5f;
  const glm::vec2 at = offset + centre;
  for (const GlyphQuad& g : layout.Glyphs()) {
    glm::vec4 c = g.hasColor && !shadowPass ? glm::vec4(glm::vec3(g.color), g.color.a * colour.a) : colour;
    Quad q = MakeQuad(m, g.min + at, g.max + at, {g.uvTopLeft.x, g.uvBottomRight.y}, {g.uvBottomRight.x, g.uvTopLeft.y},
                      c, fontTexture_);
    q.kind = QuadKind::SdfText;
    q.sdf.pixelDistScale = Font::kPixelDistScale;
    q.sdf.outlineWidth = shadowPass ? 0.0f : text.outlineWidth;
    q.sdf.outlineColour = text.outlineColor;
    q.sdf.outlineColour.a *= colour.a;
    out.push_back(q);
  }
  for (const SpriteQuad& s : layout.Sprites()) {
    if (s.sprite < 0 || s.sprite >= static_cast<int>(text.sprites.size()) ||
        !text.sprites[static_cast<size_t>(s.sprite)])
      continue;  // a tag naming a sprite the label does not have shows nothing
    const Sprite& sp = *text.sprites[static_cast<size_t>(s.sprite)];
    glm::vec4 c = shadowPass ? colour : glm::vec4(1, 1, 1, colour.a);
    out.push_back(
        MakeQuad(m, s.min + at, s.max + at, {sp.uv.x, sp.uv.y}, {sp.uv.z, sp.uv.w}, c, Upload(sp.texture.get())));
  }
}

// The cache belongs to a slot and not to a label, so the text itself is compared, character by
// character, once the lengths match. The starting length is the largest size_t, which no text has,
// so the first use of a slot builds its layout.
void SceneRenderer::AddGuiLabel(const ImmediateGui::Label& label, CachedGuiLayout& c, glm::ivec2 target,
                                std::vector<Quad>& out) {
  using Alignment = GuiStyle::Alignment;
  const GuiStyle& style = label.style;
  glm::vec2 rect{label.rect.width, label.rect.height};
  int align = static_cast<int>(style.alignment);
  std::string_view text = label.Text();
  // A label that shows the same thing every frame is laid out once.
  if (c.length != text.size() || !std::equal(text.begin(), text.end(), c.chars.begin()) ||
      c.fontSize != style.fontSize || c.rect != rect || c.align != align) {
    TextLayoutSettings settings;
    settings.fontSize = static_cast<float>(style.fontSize);
    settings.rectSize = rect;
    bool centred = style.alignment == Alignment::UpperCenter || style.alignment == Alignment::MiddleCenter;
    bool upper = style.alignment == Alignment::UpperLeft || style.alignment == Alignment::UpperCenter;
    settings.horizontal = centred ? HorizontalAlignment::Center : HorizontalAlignment::Left;
    settings.vertical = upper ? VerticalAlignment::Top : VerticalAlignment::Middle;
    settings.rich = false;
    c.layout.Build(font_, text, settings);
    std::copy(text.begin(), text.end(), c.chars.begin());
    c.length = text.size();
    c.fontSize = style.fontSize;
    c.rect = rect;
    c.align = align;
  }
  // GUI rectangles count y down from the top; screen quads count it up from the bottom.
  glm::vec3 centre{label.rect.x + rect.x * 0.5f, static_cast<float>(target.y) - (label.rect.y + rect.y * 0.5f), 0.0f};
  glm::mat4 m = glm::translate(glm::mat4(1.0f), centre);
  for (const GlyphQuad& g : c.layout.Glyphs()) {
    Quad q = MakeQuad(m, g.min, g.max, {g.uvTopLeft.x, g.uvBottomRight.y}, {g.uvBottomRight.x, g.uvTopLeft.y},
                      style.textColor, fontTexture_);
    q.kind = QuadKind::SdfText;
    q.sdf.pixelDistScale = Font::kPixelDistScale;
    out.push_back(q);
  }
}

void SceneRenderer::AddGraphic(const Graphic& g, const glm::mat4& m, float pixelsPerUnit, std::vector<Quad>& out) {
  glm::vec4 colour = g.color;
  if (auto* button = g.GetComponent<Button>(); button && button->targetGraphic == &g) colour *= button->StateTint();
  if (colour.a <= 0.0f) return;
  const auto* image = dynamic_cast<const Image*>(&g);
  const auto* text = dynamic_cast<const Text*>(&g);
  if (auto* shadow = g.GetComponent<Shadow>(); shadow && shadow->Enabled() && shadow->effectColor.a > 0.0f) {
    glm::vec4 sc = shadow->effectColor;
    sc.a *= colour.a;
    for (glm::vec2 off : EffectOffsets(*shadow)) {
      if (image) AddImage(*image, m, sc, off, out);
      if (text) AddText(*text, m, sc, off, pixelsPerUnit, true, out);
    }
  }
  if (image) AddImage(*image, m, colour, {0, 0}, out);
  if (text) AddText(*text, m, colour, {0, 0}, pixelsPerUnit, false, out);
}

// Whether a screen quad changes any pixel of the target: blending at zero
// alpha leaves what is under it, outline and all.
bool SceneRenderer::Shows(const Quad& q, glm::ivec2 target) {
  const bool outlined = q.kind == QuadKind::SdfText && q.sdf.outlineWidth > 0.0f && q.sdf.outlineColour.a > 0.0f;
  if (!(q.colour.a > 0.0f) && !outlined) return false;
  glm::vec2 lo(q.corners[0]), hi(q.corners[0]);
  for (const glm::vec3& c : q.corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return hi.x > 0.0f && hi.y > 0.0f && lo.x < float(target.x) && lo.y < float(target.y);
}

FrameChange SceneRenderer::Build(World& world, UiSystem& ui, glm::ivec2 target, RenderFrame& frame) {
  frame.ClearLists();
  frame.width = target.x;
  frame.height = target.y;
  MatchTextureDetail(ui);
  AddCameraAndLight(world, frame);
  AddMeshes(world, frame);
  AddLines(world, frame);
  AddParticles(world, frame);
  AddWorldSpaceUi(world, ui, target, frame);
  AddScreenSpaceUi(world, ui, frame);
  AddGuiLabels(ui, target, frame);
  PruneLayouts(world);
  // What cannot show is neither drawn nor compared, so it damages nothing:
  // a quad wholly off the target, or one faded out to nothing.
  std::erase_if(frame.screenQuads, [&](const Quad& q) { return !Shows(q, target); });
  return comparer_.Update(frame);
}

void SceneRenderer::MatchTextureDetail(const UiSystem& ui) {
  if (ui.LargestCanvasScale() <= 0.0f) return;  // nothing to go by: keep what is loaded
  const int levels = LevelsNeverSampled(ui.LargestCanvasScale());
  if (levels == levelsLeftOut_) return;
  if (levels < levelsLeftOut_) {
    resources_.ForEachTexture([&](Texture& t) {
      if (t.handle == 0 || backend_.LevelsLeftOut({t.handle}) <= levels) return;
      backend_.DestroyTexture({t.handle});
      t.handle = 0;  // loaded again, whole enough, when next drawn
      t.size = {0, 0};
    });
  }
  levelsLeftOut_ = levels;
  backend_.SetLevelsLeftOut(levels);
}

int SceneRenderer::LevelsNeverSampled(float largestCanvasScale) {
  constexpr int kMostLeftOut = 2;
  int levels = 0;
  while (levels < kMostLeftOut && largestCanvasScale * float(2 << levels) <= 1.0f + 1e-4f) ++levels;
  return levels;
}

void SceneRenderer::AddCameraAndLight(World& world, RenderFrame& frame) {
  if (Camera* cam = Camera::Main()) {
    frame.camera.view = cam->ViewMatrix();
    frame.camera.projection = cam->ProjectionMatrix();
    frame.clearColour = cam->clearColor;
  }
  bool lit = false;
  world.ForEachBehaviour<Light>([&](Light& l) {
    if (lit || !l.IsActiveAndEnabled()) return;
    lit = true;
    frame.light.direction = l.GetTransform().Forward();
    frame.light.colour = l.color * l.intensity;
    frame.light.ambient = l.ambient;
  });
}

OverlayMesh SceneRenderer::OnScreen(const MeshInstance& inst, const RenderFrame& frame) {
  const glm::mat4& m = inst.model;
  const float scale =
      std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                          glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
  const float radius = scale * (std::sqrt(3.0f) * 0.5f + std::abs(inst.blendWeight));
  const glm::vec3 centre(m[3]);
  const glm::mat4 viewProjection = frame.camera.projection * frame.camera.view;
  const glm::vec2 size(frame.width, frame.height);
  OverlayMesh out{inst, glm::vec2(INFINITY), glm::vec2(-INFINITY)};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 offset((corner & 1) ? radius : -radius, (corner & 2) ? radius : -radius,
                           (corner & 4) ? radius : -radius);
    const glm::vec4 clip = viewProjection * glm::vec4(centre + offset, 1.0f);
    if (clip.w <= 1e-6f) return {inst, glm::vec2(0.0f), size};  // reaches behind the camera: anywhere
    const glm::vec2 pixel = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * size;
    out.screenMin = glm::min(out.screenMin, pixel);
    out.screenMax = glm::max(out.screenMax, pixel);
  }
  return out;
}

void SceneRenderer::AddMeshes(World& world, RenderFrame& frame) {
  world.ForEachBehaviour<MeshRenderer>([&](MeshRenderer& r) {
    if (!r.IsActiveAndEnabled()) return;
    const Material* mat = r.DrawMaterial();
    MeshInstance inst;
    inst.mesh = r.shape == MeshShape::RoundedBox ? roundedBox_ : r.shape == MeshShape::Box ? box_ : quad_;
    inst.model = r.GetTransform().LocalToWorld();
    inst.blendWeight = r.GetBlendShapeWeight(0);
    inst.flags = r.castShadows ? kMeshCastsShadow : 0u;
    if (mat) {
      inst.texture = Upload(mat->mainTexture.get());
      inst.colour = mat->color;
      inst.uvOffset = mat->mainTextureOffset;
      if (mat->transparent) inst.flags |= kMeshTransparent;
      if (mat->unlit) inst.flags |= kMeshUnlit;
    }
    if (mat && mat->overlay) {
      inst.flags &= ~kMeshCastsShadow;
      frame.overlayMeshes.push_back(OnScreen(inst, frame));
    } else {
      frame.meshes.push_back(inst);
    }
  });
}

void SceneRenderer::AddLines(World& world, RenderFrame& frame) {
  world.ForEachBehaviour<LineRenderer>([&](LineRenderer& l) {
    if (!l.IsActiveAndEnabled()) return;
    LineSegment s;
    s.p0 = l.positions[0];
    s.p1 = l.positions[1];
    s.startWidth = l.startWidth;
    s.endWidth = l.endWidth;
    s.startColour = l.startColor;
    s.endColour = l.endColor;
    if (l.material) {
      s.texture = Upload(l.material->mainTexture.get());
      s.startColour *= l.material->color;
      s.endColour *= l.material->color;
    }
    // Tiling repeats the texture once per line width, so dots stay round.
    s.tiling = l.textureMode == LineRenderer::TextureMode::Tile ? 1.0f / std::max(0.01f, l.startWidth) : 0.0f;
    s.overTheScene = l.overTheScene;
    frame.lines.push_back(s);
  });
}

void SceneRenderer::AddParticles(World& world, RenderFrame& frame) {
  world.ForEachBehaviour<ParticleSystem>([&](ParticleSystem& ps) {
    if (!ps.Owner().ActiveInHierarchy()) return;
    TextureHandle tex = ps.material ? Upload(ps.material->mainTexture.get()) : TextureHandle{};
    for (const auto& p : ps.Particles()) {
      float fade = std::clamp((p.lifetime - p.age) / kParticleFadeSeconds, 0.0f, 1.0f);
      frame.particles.push_back(
          {p.position, p.size, glm::radians(p.rotation), p.color * glm::vec4(1, 1, 1, fade), tex});
    }
  });
}

void SceneRenderer::AddWorldSpaceUi(World& world, UiSystem& ui, glm::ivec2 target, RenderFrame& frame) {
  std::vector<Quad> overlay;
  glm::mat4 viewProjection = frame.camera.projection * frame.camera.view;
  for (const auto& entry : ui.CollectWorldSpace(world)) {
    std::vector<Quad>& out = entry.canvas->overlay ? overlay : frame.worldQuads;
    for (Graphic* g : entry.graphics)
      if (g->Owner().ActiveInHierarchy()) AddGraphic(*g, g->GetTransform().LocalToWorld(), 1.0f, out);
  }
  for (Quad& q : overlay) {
    bool behind = false;
    for (glm::vec3& c : q.corners) {
      glm::vec4 clip = viewProjection * glm::vec4(c, 1.0f);
      if (clip.w <= 1e-6f) behind = true;
      glm::vec2 ndc = glm::vec2(clip) / clip.w;
      c = {(ndc.x + 1.0f) * 0.5f * target.x, (ndc.y + 1.0f) * 0.5f * target.y, 0.0f};
    }
    if (!behind) frame.screenQuads.push_back(q);
  }
}

void SceneRenderer::AddScreenSpaceUi(World& world, UiSystem& ui, RenderFrame& frame) {
  for (const auto& entry : ui.CollectScreenSpace(world)) {
    float scale = entry.canvas->ScaleFactor();
    for (Graphic* g : entry.graphics)
      if (g->Owner().ActiveInHierarchy()) AddGraphic(*g, g->GetTransform().LocalToWorld(), scale, frame.screenQuads);
  }
}

void SceneRenderer::AddGuiLabels(UiSystem& ui, glm::ivec2 target, RenderFrame& frame) {
  std::span<const ImmediateGui::Label> labels = ui.Gui().LabelsOf(Time::FrameCount());
  for (size_t i = 0; i < labels.size(); ++i) AddGuiLabel(labels[i], guiLayouts_[i], target, frame.screenQuads);
}

void SceneRenderer::PruneLayouts(World& world) {
  if (Time::FrameCount() - lastPrune_ <= kPruneEveryFrames) return;
  lastPrune_ = Time::FrameCount();
  for (auto it = layouts_.begin(); it != layouts_.end();)
    it = world.IsAlive(it->first) ? std::next(it) : layouts_.erase(it);
}

}  // namespace engine
