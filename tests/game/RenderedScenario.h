#pragma once
// A Scenario whose world the real GL renderer draws into an offscreen window
// of Width x Height, one window for the whole suite (contexts are slow to make
// on a software rasteriser) and one scene renderer for each test, which boots
// the game once.
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/scene/SceneRenderer.h"
#include "game/board/CubeGeometry.h"
#include "tests/engine/render/OffscreenGl.h"
#include "tests/game/Scenario.h"

template <int Width, int Height>
class RenderedScenario : public Scenario {
 protected:
  static void SetUpTestSuite() { gl_.Open(Width, Height); }
  static void TearDownTestSuite() { gl_.Close(); }
  void SetUp() override { REQUIRE_OFFSCREEN_GL(gl_); }
  void TearDown() override { renderer_.reset(); }

  // The world as a frame of the whole window, read back.
  engine::PixelImage Draw() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (!renderer_)
      renderer_ = std::make_unique<engine::SceneRenderer>(*gl_.backend, harness->GetRuntime().Res(),
                                                          game::CubeGeometry::Mesh());
    engine::RenderFrame frame;
    renderer_->Build(harness->GetRuntime().GetWorld(), harness->GetRuntime().Ui(), {Width, Height}, frame);
    gl_.backend->Render(frame);
    return gl_.backend->ReadPixels();
  }

  static inline render_test::OffscreenGl gl_;

 private:
  std::unique_ptr<engine::SceneRenderer> renderer_;
};
