#pragma once
// Turns a world into one frame's draw list: the main camera and light, every
// mesh, line and particle, and the UI of world-space and screen-space canvases
// (images, 9-sliced panels, SDF text with inline sprites, shadows). Owns the
// font, the text layouts of the labels it has drawn and the GPU meshes.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/render/FrameComparer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/AssetPreload.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class World;
class Resources;
class Text;
class Image;
class Graphic;
struct Texture;

class SceneRenderer {
 public:
  // `roundedBox` is what MeshShape::RoundedBox renderers are drawn as.
  SceneRenderer(RenderBackend& backend, Resources& resources, const RoundedBoxShape& roundedBox,
                const std::string& fontPath = Font::kDefaultPath);
  // Takes the font and the decoded textures from a preload started earlier.
  SceneRenderer(RenderBackend& backend, Resources& resources, const RoundedBoxShape& roundedBox, AssetPreload& preload);

  // Builds `frame` from the world for a target of the given size, and tells
  // what it changes against the frame built before: nothing (skip drawing and
  // presenting it), only the screen-space overlay, or the 3D scene.
  FrameChange Build(World& world, UiSystem& ui, glm::ivec2 target, RenderFrame& frame);
  // Whether a screen quad (pixels, origin bottom-left) changes any pixel of a
  // target this size; Build leaves out the ones that do not.
  static bool Shows(const Quad& quad, glm::ivec2 target);
  // An overlay instance with the part of the frame's target it can cover:
  // the shapes fit a unit cube about their origin, a blend weight raising the top.
  static OverlayMesh OnScreen(const MeshInstance& inst, const RenderFrame& frame);
  // The next Build counts as all new (the window lost what it showed).
  void ForgetLastFrame() { comparer_.Forget(); }
  const Font& GetFont() const { return font_; }

  // File paths of the textures a frame of this world would draw now (active
  // renderers and graphics only), each once: what is worth decoding early.
  static std::vector<std::string> TextureFiles(World& world, const UiSystem& ui, const Resources& resources);

  // The laid-out text of a label (cached by its text version and settings).
  const TextLayout& LayoutOf(const Text& text);

 private:
  // Textures are made for the canvases' reference resolution, where a texel
  // meets a pixel at most one to one. Where every screen-space canvas is
  // scaled to half of it or less, trilinear filtering never reads a texture's
  // top level, so textures load without it; grown back, they load again whole.
  void MatchTextureDetail(const UiSystem& ui);
  static int LevelsNeverSampled(float largestCanvasScale);

  // Build's parts, in the order Build calls them; each appends to `frame`.
  // The main camera's matrices and sky, and the first active light.
  void AddCameraAndLight(World& world, RenderFrame& frame);
  // Every active mesh renderer as one instance, its material's texture
  // uploaded; those of overlay materials go over the scene.
  void AddMeshes(World& world, RenderFrame& frame);
  // Every active line renderer as one segment, tinted by its material.
  void AddLines(World& world, RenderFrame& frame);
  // The live particles of every active system, each fading out at the end of its life.
  void AddParticles(World& world, RenderFrame& frame);
  // World-space canvases; the overlay ones projected to target pixels, over the scene.
  void AddWorldSpaceUi(World& world, UiSystem& ui, glm::ivec2 target, RenderFrame& frame);
  // Screen-space canvases, each at its own scale.
  void AddScreenSpaceUi(World& world, UiSystem& ui, RenderFrame& frame);
  // The immediate-mode labels asked for this frame, one cached layout per slot.
  void AddGuiLabels(UiSystem& ui, glm::ivec2 target, RenderFrame& frame);
  // Now and then drops the text layouts of labels whose objects are gone.
  void PruneLayouts(World& world);

  TextureHandle Upload(Texture* texture);
  struct CachedGuiLayout {
    std::array<char, ImmediateGui::kMaxChars> chars{};
    size_t length = ~size_t{0};
    int fontSize = -1;
    glm::vec2 rect{-1};
    int align = -1;
    TextLayout layout;
  };
  void AddGuiLabel(const ImmediateGui::Label& label, CachedGuiLayout& cache, glm::ivec2 target, std::vector<Quad>& out);
  void AddGraphic(const Graphic& g, const glm::mat4& toTarget, float pixelsPerUnit, std::vector<Quad>& out);
  void AddImage(const Image& image, const glm::mat4& m, const glm::vec4& colour, const glm::vec2& offset,
                std::vector<Quad>& out);
  void AddText(const Text& text, const glm::mat4& m, const glm::vec4& colour, const glm::vec2& offset,
               float pixelsPerUnit, bool shadowPass, std::vector<Quad>& out);

  struct CachedLayout {
    unsigned version = ~0u;
    float fontSize = -1;
    glm::vec2 rect{-1};
    int align = -1;
    TextLayout layout;
  };

  void CreateDeviceObjects(const RoundedBoxShape& roundedBox);

  AssetPreload* preload_ = nullptr;
  RenderBackend& backend_;
  Resources& resources_;
  Font font_;
  TextureHandle fontTexture_;
  MeshHandle box_, roundedBox_, quad_;
  std::unordered_map<ObjectId, CachedLayout> layouts_;                // by the label's object
  std::array<CachedGuiLayout, ImmediateGui::kMaxLabels> guiLayouts_;  // by slot
  int64_t lastPrune_ = 0;
  int levelsLeftOut_ = 0;
  FrameComparer comparer_;
};

}  // namespace engine
