#pragma once
// One offscreen window and GL renderer for a whole test suite (contexts are
// slow to make on a software rasteriser), and the folder render tests write
// their pictures to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshFactory.h"

namespace render_test {

struct OffscreenGl {
  engine::Window* window = nullptr;
  engine::GlRenderBackend* backend = nullptr;

  void Open(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa keeps a few allocations for the process's life in driver modules
    // that are unloaded before the leak check runs; they are not ours.
    __lsan::ScopedDisabler driverAllocations;
#endif
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    window = engine::Window::Create(options).release();
    if (window) backend = engine::GlRenderBackend::Create().release();
    if (backend) DrawOneCube(width, height);
  }
  // The renderer builds its 3D programs and shadow map on the first frame
  // that needs them; drawn here, Mesa's allocations for them fall inside the
  // leak check's pause above.
  void DrawOneCube(int width, int height) {
    engine::RenderFrame frame;
    frame.width = width;
    frame.height = height;
    engine::MeshInstance cube;
    cube.mesh = backend->CreateMesh(engine::MeshFactory::UnitBox(0.125f));
    frame.meshes.push_back(cube);
    backend->Render(frame);
    backend->DestroyMesh(cube.mesh);
  }
  void Close() {
    delete backend;
    backend = nullptr;
    delete window;
    window = nullptr;
  }
};

inline std::string OutputPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(CUBEFLOOD_BINARY_DIR) / "test_output";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace render_test

// In a fixture's SetUp: skips when no EGL display exists, fails if GL itself does not start.
#define REQUIRE_OFFSCREEN_GL(gl)                                                                       \
  do {                                                                                                 \
    if (!(gl).window) GTEST_SKIP() << "no EGL display for SDL's offscreen driver (Mesa EGL missing?)"; \
    ASSERT_NE((gl).backend, nullptr) << "window opened but the GL renderer failed to build";           \
  } while (false)
