#include "engine/render/FrameComparer.h"

#include <gtest/gtest.h>

namespace {

engine::RenderFrame Frame() {
  engine::RenderFrame f;
  f.width = 100;
  f.height = 200;
  f.meshes.resize(3);
  f.meshes[1].mesh = {2};
  f.worldQuads.resize(2);
  f.overlayMeshes.resize(1);
  f.screenQuads.resize(4);
  return f;
}

TEST(FrameComparer, TellsTheSceneFromTheOverlay) {
  struct Case {
    const char* what;
    void (*change)(engine::RenderFrame&);
    bool scene, overlay;
  };
  const Case cases[] = {
      {"nothing", [](engine::RenderFrame&) {}, false, false},
      {"a cube moved", [](engine::RenderFrame& f) { f.meshes[2].model[3].y += 0.01f; }, true, false},
      {"a cube grew", [](engine::RenderFrame& f) { f.meshes[0].blendWeight = 1.0f; }, true, false},
      {"a cube gone", [](engine::RenderFrame& f) { f.meshes.pop_back(); }, true, false},
      {"a label on a cube", [](engine::RenderFrame& f) { f.worldQuads[1].colour.a = 0.5f; }, true, false},
      {"a particle", [](engine::RenderFrame& f) { f.particles.emplace_back(); }, true, false},
      {"a line", [](engine::RenderFrame& f) { f.lines.emplace_back(); }, true, false},
      {"the camera", [](engine::RenderFrame& f) { f.camera.view[3].z -= 1.0f; }, true, false},
      {"the sky", [](engine::RenderFrame& f) { f.clearColour.b = 0.5f; }, true, false},
      {"the light", [](engine::RenderFrame& f) { f.light.shadowStrength = 0.0f; }, true, false},
      {"the size", [](engine::RenderFrame& f) { f.height = 100; }, true, false},
      {"a hand over the board", [](engine::RenderFrame& f) { f.screenQuads[3].corners[0].x += 1.0f; }, false, true},
      {"a label's outline", [](engine::RenderFrame& f) { f.screenQuads[0].sdf.outlineWidth = 2.0f; }, false, true},
      {"a panel opened", [](engine::RenderFrame& f) { f.screenQuads.emplace_back(); }, false, true},
      {"a cube carried over the board", [](engine::RenderFrame& f) { f.overlayMeshes[0].instance.model[3].x += 0.1f; },
       false, true},
      {"a carried cube gone", [](engine::RenderFrame& f) { f.overlayMeshes.clear(); }, false, true},
      {"a cube and a hand",
       [](engine::RenderFrame& f) {
         f.meshes[1].colour.r = 0.0f;
         f.screenQuads.clear();
       },
       true, true},
  };
  for (const Case& c : cases) {
    engine::FrameComparer comparer;
    engine::RenderFrame frame = Frame();
    const engine::FrameChange first = comparer.Update(frame);
    EXPECT_TRUE(first.scene && first.overlay) << "the first frame is all new";
    c.change(frame);
    const engine::FrameChange change = comparer.Update(frame);
    EXPECT_EQ(change.scene, c.scene) << c.what;
    EXPECT_EQ(change.overlay, c.overlay) << c.what;
    EXPECT_FALSE(comparer.Update(frame).Any()) << c.what << ": the changed frame was remembered";
  }
}

TEST(FrameComparer, OverlayBoundsCoverTheChangedQuadsWhereTheyWereAndAre) {
  auto square = [](glm::vec2 lo, float size) {
    engine::Quad q;
    q.corners = {glm::vec3(lo, 0), glm::vec3(lo.x + size, lo.y, 0), glm::vec3(lo + size, 0),
                 glm::vec3(lo.x, lo.y + size, 0)};
    return q;
  };
  engine::RenderFrame frame;
  frame.screenQuads = {square({0, 0}, 500), square({10, 20}, 30), square({300, 300}, 10)};
  engine::FrameComparer comparer;
  comparer.Update(frame);
  frame.screenQuads[1] = square({100, 120}, 30);  // the hand moved; the panel and the label did not
  engine::FrameChange change = comparer.Update(frame);
  EXPECT_EQ(change.overlayMin, glm::vec2(10, 20));
  EXPECT_EQ(change.overlayMax, glm::vec2(130, 150));
  frame.screenQuads.pop_back();  // a label gone
  change = comparer.Update(frame);
  EXPECT_EQ(change.overlayMin, glm::vec2(300, 300));
  EXPECT_EQ(change.overlayMax, glm::vec2(310, 310));
  // A mesh over the scene damages what it could cover, before and after.
  engine::OverlayMesh cube{{}, {40, 50}, {60, 70}};
  frame.overlayMeshes = {cube};
  comparer.Update(frame);
  cube.instance.model[3].x = 1.0f;
  cube.screenMin = {45, 50};
  cube.screenMax = {80, 90};
  frame.overlayMeshes = {cube};
  change = comparer.Update(frame);
  EXPECT_FALSE(change.scene);
  EXPECT_EQ(change.overlayMin, glm::vec2(40, 50));
  EXPECT_EQ(change.overlayMax, glm::vec2(80, 90));
}

TEST(FrameComparer, ForgetMakesTheNextFrameAllNew) {
  engine::FrameComparer comparer;
  const engine::RenderFrame frame = Frame();
  comparer.Update(frame);
  // The frame itself stays the same, so without this call the next Update would report no change
  // at all.
  comparer.Forget();
  const engine::FrameChange change = comparer.Update(frame);
  EXPECT_TRUE(change.scene && change.overlay);
}

}  // namespace
