#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {
// Members are initialised in the order written, so the canvas object must stay above the
// references to its components.
struct UiTest : CoreFixture {
  GameObject& canvasObject = world.CreateObject("canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
  RectTransform& canvasRect = canvasObject.AddComponent<RectTransform>();
  UiSystem ui;

  UiTest() { scaler.referenceResolution = {1080, 1920}; }

  RectTransform& Add(const char* name, Transform* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent ? parent : &canvasObject.GetTransform());
    return o.AddComponent<RectTransform>();
  }
  // World x and y are compared directly with screen pixels; z is dropped.
  glm::vec2 ScreenPos(RectTransform& rt) { return glm::vec2(rt.GetTransform().Position()); }
};
}  // namespace

TEST_F(UiTest, AnchorsFollowTheScaledCanvas) {
  ui.FitCanvases(world, {540, 960});  // half the reference: scale 0.5
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  EXPECT_EQ(canvasRect.Size(), glm::vec2(1080, 1920));

  RectTransform& topLeft = Add("top left");
  // Offsets are in canvas units: at scale 0.5, 20 across becomes 10 pixels and 30 down from the
  // top becomes 15.
  topLeft.Place({0, 1}, {200, 100}, {20, -30}, {0, 1});
  EXPECT_EQ(ScreenPos(topLeft), glm::vec2(10, 960 - 15));

  RectTransform& bar = Add("bar");
  bar.Stretch({40, 0}, {40, 0});  // full width less 40 each side
  EXPECT_EQ(bar.Size(), glm::vec2(1000, 1920));

  // A taller phone: the canvas grows in canvas units and anchors follow.
  ui.FitCanvases(world, {540, 1170});
  // Nothing is placed again after the refit. The expected values are worked from the new scale and
  // size, so they hold however the scaler blends width and height.
  glm::vec2 size = canvasRect.Size();
  EXPECT_GT(size.y, 1920.0f);
  float s = canvas.ScaleFactor();
  EXPECT_NEAR(ScreenPos(topLeft).y, 1170 - 30 * s, 1e-3);
  EXPECT_NEAR(ScreenPos(topLeft).x, 20 * s, 1e-3);
  EXPECT_NEAR(bar.Size().x, size.x - 80, 1e-3);
}

TEST_F(UiTest, AnchoredPositionReadsBackTransformEdits) {
  ui.FitCanvases(world, {1080, 1920});
  RectTransform& rt = Add("r");
  rt.Place({0.5f, 0.5f}, {100, 100});
  // For a rectangle centred on the canvas the anchored and local positions coincide, so a change
  // through either must show in the other.
  rt.GetTransform().SetLocalPosition({15, -5, 2});
  EXPECT_EQ(rt.AnchoredPosition3D(), glm::vec3(15, -5, 2));
  rt.SetAnchoredPosition3D({0, 1.2f, 0});
  EXPECT_EQ(rt.GetTransform().LocalPosition(), glm::vec3(0, 1.2f, 0));
}

TEST_F(UiTest, RaycastFindsTheTopmostTargetAndSkipsNonTargets) {
  ui.FitCanvases(world, {1080, 1920});
  RectTransform& back = Add("back");
  back.Stretch();
  back.Owner().AddComponent<Image>();
  RectTransform& front = Add("front");
  front.Place({0.5f, 0.5f}, {200, 200});
  front.Owner().AddComponent<Image>();
  RectTransform& ghost = Add("ghost");
  ghost.Place({0.5f, 0.5f}, {400, 400});
  // Added last and covering the centre, this would win the raycast if it were a target.
  ghost.Owner().AddComponent<Image>().raycastTarget = false;

  EXPECT_EQ(&ui.Raycast(world, {540, 960})->Owner(), &front.Owner());
  // The front rectangle spans 440 to 640 by 860 to 1060, so this point reaches the back one.
  EXPECT_EQ(&ui.Raycast(world, {100, 100})->Owner(), &back.Owner());
  front.Owner().SetActive(false);
  EXPECT_EQ(&ui.Raycast(world, {540, 960})->Owner(), &back.Owner());
}

TEST_F(UiTest, ButtonClicksOnlyOnPressAndReleaseInside) {
  ui.FitCanvases(world, {1080, 1920});
  RectTransform& rt = Add("button");
  rt.Place({0.5f, 0.5f}, {300, 120});
  rt.Owner().AddComponent<Image>();
  Button& button = rt.Owner().AddComponent<Button>();
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });
  const glm::vec2 inside{540, 960}, outside{10, 10};

  struct Case {
    const char* name;
    glm::vec2 press, release;
    bool interactable;
    int expected;
    bool cancelled = false;
  };
  const Case cases[] = {
      {"press and release inside", inside, inside, true, 1},          {"release outside", inside, outside, true, 0},
      {"press outside, release inside", outside, inside, true, 0},    {"not interactable", inside, inside, false, 0},
      {"the press taken away inside", inside, inside, true, 0, true},
  };
  for (const Case& c : cases) {
    clicks = 0;
    button.SetInteractable(c.interactable);
    ui.DispatchPointer(world, c.press, true, false);
    ui.DispatchPointer(world, c.release, false, true, c.cancelled);
    EXPECT_EQ(clicks, c.expected) << c.name;
  }
}

TEST_F(UiTest, ScalerBlendsWidthAndHeight) {
  struct Case {
    glm::vec2 screen;
    float match, expected;
  };
  // At 1080 by 3840 the width ratio is 1 and the height ratio 2. An even blend gives the square
  // root of 2, the geometric mean, and not 1.5.
  const Case cases[] = {
      {{540, 960}, 0.5f, 0.5f},
      {{1080, 3840}, 0.0f, 1.0f},
      {{1080, 3840}, 1.0f, 2.0f},
      {{1080, 3840}, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-5f);
  }
}

TEST_F(UiTest, ScalerShrinksUntilTheMinimumSizeFits) {
  struct Case {
    glm::vec2 screen, minimum;
    float expected;
  };
  const Case cases[] = {
      {{1280, 720}, {1080, 1920}, 0.375f},           // landscape: the height decides
      {{1080, 3840}, {1080, 1920}, 1.0f},            // tall enough already
      {{2000, 1000}, {1500, 0}, 2000.0f / 1500.0f},  // only a width given
      {{1080, 1920}, {0, 0}, 1.0f},
  };
  scaler.matchWidthOrHeight = 0.0f;
  for (const Case& c : cases) {
    scaler.minimumSize = c.minimum;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
  }
}
