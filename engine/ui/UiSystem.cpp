#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

void CollectGraphics(GameObject& object, std::vector<Graphic*>& out) {
  // Returning before the children hides the whole subtree of an inactive object.
  if (!object.ActiveSelf() || object.IsDestroying()) return;
  for (const auto& c : object.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) out.push_back(g);
  for (Transform* child : object.GetTransform().Children()) {
    // A nested canvas draws as its own layer.
    if (child->Owner().GetComponent<Canvas>()) continue;
    CollectGraphics(child->Owner(), out);
  }
}

std::vector<UiSystem::DrawEntry> Collect(World& world, bool screenSpace) {
  std::vector<UiSystem::DrawEntry> entries;
  world.ForEachBehaviour<Canvas>([&](Canvas& c) {
    if (c.IsScreenSpace() != screenSpace || !c.IsActiveAndEnabled() || c.Owner().IsDestroying()) return;
    UiSystem::DrawEntry e{&c, {}};
    CollectGraphics(c.Owner(), e.graphics);
    entries.push_back(std::move(e));
  });
  // The sort must be stable: canvases of equal order stay in the order they were visited, which is
  // how Raycast settles ties.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
  return entries;
}

// The last raycast target under the point in this canvas's draw order (the
// same walk as CollectGraphics), so the pointer costs no allocation.
void LastHit(GameObject& object, const glm::vec2& point, Graphic*& hit) {
  if (!object.ActiveSelf() || object.IsDestroying()) return;
  for (const auto& c : object.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get());
        g && g->Enabled() && g->raycastTarget && g->Alpha() >= 0.0f && g->Contains(point))
      hit = g;
  for (Transform* child : object.GetTransform().Children()) {
    if (child->Owner().GetComponent<Canvas>()) continue;
    LastHit(child->Owner(), point, hit);
  }
}

// Climbs from the object to the root and stops at the first enabled behaviour that is also a
// Handler. A disabled one is passed over, so a parent can take the event instead. The match comes
// back twice: as the Handler to call and as the Behaviour that a Ref can hold.
template <class Handler>
Behaviour* FindHandler(GameObject* object, Handler*& handler) {
  for (; object; object = object->GetTransform().Parent() ? &object->GetTransform().Parent()->Owner() : nullptr) {
    for (const auto& c : object->Components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b || !b->Enabled()) continue;
      if (auto* h = dynamic_cast<Handler*>(b)) {
        handler = h;
        return b;
      }
    }
  }
  return nullptr;
}

}  // namespace

void UiSystem::FitCanvases(World& world, const glm::vec2& screen) {
  // A scene may hold a world-space canvas per piece: walking them all every
  // frame would make a frame cost grow with the scene.
  if (listedFor_ != &world || listedEpoch_ != world.BehaviourEpoch()) {
    screenCanvases_.clear();
    world.ForEachBehaviour<Canvas>([&](Canvas& c) {
      if (c.IsScreenSpace()) screenCanvases_.push_back(&c);
    });
    listedFor_ = &world;
    listedEpoch_ = world.BehaviourEpoch();
  }
  largestScale_ = 0.0f;
  for (Canvas* c : screenCanvases_) {
    if (!c->IsScreenSpace() || c->GetTransform().Parent()) continue;
    c->FitToScreen(screen);
    largestScale_ = std::max(largestScale_, c->ScaleFactor());
  }
}

std::vector<UiSystem::DrawEntry> UiSystem::CollectScreenSpace(World& world) const { return Collect(world, true); }
std::vector<UiSystem::DrawEntry> UiSystem::CollectWorldSpace(World& world) const { return Collect(world, false); }

Graphic* UiSystem::Raycast(World& world, const glm::vec2& point) const {
  // Canvases draw by sorting order, ties in creation order: the topmost hit is
  // the last one found at the highest order.
  Graphic* best = nullptr;
  int bestOrder = 0;
  world.ForEachBehaviour<Canvas>([&](Canvas& c) {
    if (!c.IsScreenSpace() || !c.IsActiveAndEnabled() || c.Owner().IsDestroying()) return;
    // Equal orders go on, so a later canvas wins a tie. After hits at orders 0, 5 and 5 the third
    // is kept, and a canvas at 3 is skipped without walking its objects.
    if (best && c.sortingOrder < bestOrder) return;
    Graphic* hit = nullptr;
    LastHit(c.Owner(), point, hit);
    if (!hit) return;
    best = hit;
    bestOrder = c.sortingOrder;
  });
  return best;
}

void UiSystem::DispatchPointer(World& world, const glm::vec2& pointer, bool pressed, bool released, bool cancelled) {
  PointerEventData event{pointer};
  pressBlocksScene_ = false;
  if (pressed) {
    Graphic* hit = Raycast(world, pointer);
    // A press that hits nothing still forgets the old handler, so its release is delivered to
    // nobody.
    pressedTarget_.Reset();
    pressedGraphic_ = hit;
    pressBlocksScene_ = hit && hit->blocksScene;
    if (hit) {
      PointerDownHandler* down = nullptr;
      if (FindHandler(&hit->Owner(), down)) down->OnPointerDown(event);
      // Searched separately from the pointer-down handler, so the two may sit on different
      // objects.
      PointerUpHandler* up = nullptr;
      if (Behaviour* b = FindHandler(&hit->Owner(), up)) pressedTarget_ = b;
    }
  }
  // Not an else: a press and release in the same call deliver both events, the press first.
  if (released) {
    if (Behaviour* b = pressedTarget_.Get()) {
      if (auto* up = dynamic_cast<PointerUpHandler*>(b)) {
        Graphic* g = pressedGraphic_.Get();
        // The test uses the graphic that was hit, not the handler's object, and casts no new ray,
        // so a graphic that has since come on top does not matter.
        up->OnPointerUp(event, !cancelled && g && g->Contains(pointer));
      }
    }
    pressedTarget_.Reset();
    pressedGraphic_.Reset();
  }
}

glm::vec2 UiSystem::PreferredSize(const Text& text) const {
  if (!font_) {
    const std::string& t = text.GetText();
    float glyphs = 0.0f;
    for (std::size_t pos = 0; pos < t.size(); glyphs += 1.0f) Utf8::Next(t, pos);
    return {glyphs * kEstimateEm * text.fontSize, text.fontSize};
  }
  std::vector<float> aspects;
  for (const Sprite* s : text.sprites) aspects.push_back(s && s->size.y > 0 ? s->size.x / s->size.y : 1.0f);
  TextLayoutSettings settings;
  settings.fontSize = text.fontSize;
  settings.rich = text.rich;
  settings.spriteAspects = aspects;
  TextLayout layout;
  layout.Build(*font_, text.GetText(), settings);
  return layout.BoundsMax() - layout.BoundsMin();
}

}  // namespace engine
