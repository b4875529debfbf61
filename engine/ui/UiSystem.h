#pragma once
// Runs the UI of a world each frame: fits screen-space canvases to the screen,
// finds the topmost raycast target under the pointer and delivers pointer-down
// and pointer-up to its handlers. Draw order is canvas order, then hierarchy
// order (later siblings on top); the raycast uses the same order.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"

namespace engine {

class Canvas;
class Font;
class Graphic;
class Text;
class World;
class PointerUpHandler;
class Behaviour;

class UiSystem {
 public:
  // Fits the root screen-space canvases. The screen-space ones are listed again
  // only when behaviours come or go, so a canvas switched from world space to
  // screen space is fitted from the next such change on.
  void FitCanvases(World& world, const glm::vec2& screen);
  // The largest scale the last FitCanvases gave a canvas; 0 when it fitted none.
  float LargestCanvasScale() const { return largestScale_; }
  // Screen-space canvases, bottom first, each with its graphics in draw order.
  struct DrawEntry {
    Canvas* canvas;
    std::vector<Graphic*> graphics;
  };
  std::vector<DrawEntry> CollectScreenSpace(World& world) const;
  std::vector<DrawEntry> CollectWorldSpace(World& world) const;

  // The topmost active raycast target under the point, or null.
  Graphic* Raycast(World& world, const glm::vec2& screenPoint) const;

  // Pointer routing for this frame (after FitCanvases).
  // A cancelled release ends the press without a click.
  void DispatchPointer(World& world, const glm::vec2& pointer, bool pressed, bool released, bool cancelled = false);
  // Whether this frame's press landed on a graphic that keeps it from the scene.
  bool PressBlocksScene() const { return pressBlocksScene_; }

  // The font labels are drawn with, while a renderer is attached; layouts
  // that follow their text (a counter's panel) measure with it.
  void SetFont(const Font* font) { font_ = font; }
  // The width and height `text` takes on one line at its size. Without a font
  // (headless) an estimate of kEstimateEm per character and one line height.
  static constexpr float kEstimateEm = 0.6f;
  glm::vec2 PreferredSize(const Text& text) const;

  // The labels behaviours draw from OnGui; the renderer draws them last.
  ImmediateGui& Gui() { return gui_; }
  const ImmediateGui& Gui() const { return gui_; }

 private:
  std::vector<Canvas*> screenCanvases_;
  const World* listedFor_ = nullptr;
  uint64_t listedEpoch_ = 0;
  float largestScale_ = 0.0f;
  Ref<Behaviour> pressedTarget_;  // handler of the pointer-up that ends the current press
  Ref<Graphic> pressedGraphic_;   // what was hit by that press
  bool pressBlocksScene_ = false;
  ImmediateGui gui_;
  const Font* font_ = nullptr;
};

}  // namespace engine
