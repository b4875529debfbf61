#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {
struct UiRaycastOrder : CoreFixture {
  UiSystem ui;
  Canvas& MakeCanvas(int sortingOrder, Transform* parent = nullptr) {
    GameObject& o = world.CreateObject("canvas", parent);
    Canvas& c = o.AddComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    o.AddComponent<CanvasScaler>().referenceResolution = {1080, 1920};
    o.AddComponent<RectTransform>().Stretch();
    return c;
  }
  // A full-screen raycast target in the canvas.
  GameObject& Cover(Canvas& canvas) {
    GameObject& o = world.CreateObject("cover", &canvas.GetTransform());
    o.AddComponent<RectTransform>().Stretch();
    o.AddComponent<Image>();
    return o;
  }
  GameObject* Hit() {
    ui.FitCanvases(world, {1080, 1920});
    Graphic* g = ui.Raycast(world, {540, 960});
    return g ? &g->Owner() : nullptr;
  }
};
}  // namespace

// The pointer must hit what is drawn on top: higher sorting order first, then
// the later canvas of equal order, then the later sibling in the hierarchy.
TEST_F(UiRaycastOrder, TopmostDrawnTargetAcrossCanvasesIsHit) {
  Canvas& high = MakeCanvas(5);
  GameObject& highCover = Cover(high);
  Canvas& low = MakeCanvas(0);
  Cover(low);
  EXPECT_EQ(Hit(), &highCover) << "made first but sorted above";

  Canvas& sameAsHigh = MakeCanvas(5);
  GameObject& later = Cover(sameAsHigh);
  EXPECT_EQ(Hit(), &later) << "equal order: the later canvas draws on top";

  GameObject& laterSibling = Cover(sameAsHigh);
  EXPECT_EQ(Hit(), &laterSibling);
  laterSibling.GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(Hit(), &later);

  // A nested canvas is its own layer, placed by its own order.
  Canvas& nested = MakeCanvas(-1, &sameAsHigh.GetTransform());
  GameObject& nestedCover = Cover(nested);
  EXPECT_EQ(Hit(), &later);
  nested.sortingOrder = 9;
  EXPECT_EQ(Hit(), &nestedCover);

  nested.Owner().SetActive(false);
  sameAsHigh.Owner().SetActive(false);
  EXPECT_EQ(Hit(), &highCover);
  high.SetEnabled(false);
  EXPECT_NE(Hit(), nullptr);
  EXPECT_EQ(Hit()->GetTransform().Parent(), &low.GetTransform());
}
