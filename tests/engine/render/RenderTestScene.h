#pragma once
// A small board scene shared by the render tests and the frame benchmark:
// tiles, bevelled cubes of several heights with a coloured atlas, a line, UI
// quads and an SDF disc. The scene keeps the handles it created.
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderBackend.h"

namespace render_test {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kAtlasCellPixels = 16;
constexpr int kAtlasCells = 8;
constexpr float kAtlasCell = 1.0f / kAtlasCells;
// The test cube: 0.2 high, its top rising 0.008 a blend unit.
constexpr engine::RoundedBoxShape kCube{0.2f, 0.008f, kAtlasCell};
constexpr int kSdfSize = 64;
constexpr float kSdfRadius = 20.0f;
constexpr float kSdfScale = 6.0f;

// Cell (col, row) of the test atlas; row 0 is the bottom row of the image.
inline glm::vec3 CellColour(int col, int row) {
  static const glm::vec3 kPalette[] = {{0.90f, 0.22f, 0.20f}, {0.20f, 0.55f, 0.95f}, {0.25f, 0.80f, 0.30f},
                                       {0.98f, 0.80f, 0.15f}, {0.70f, 0.30f, 0.85f}, {0.95f, 0.50f, 0.15f},
                                       {0.20f, 0.80f, 0.80f}, {0.92f, 0.92f, 0.92f}};
  return kPalette[(col + row * 3) % 8];
}

struct Scene {
  engine::MeshHandle cube, tile;
  engine::TextureHandle atlas, sdf, white;
  engine::RenderFrame frame;

  explicit Scene(engine::RenderBackend& r) {
    cube = r.CreateMesh(engine::MeshFactory::RoundedBox(kCube));
    tile = r.CreateMesh(engine::MeshFactory::UnitBox(kAtlasCell));
    atlas = r.CreateTexture(kAtlasCells * kAtlasCellPixels, kAtlasCells * kAtlasCellPixels,
                            engine::TextureFormat::Rgba8, AtlasPixels());
    sdf = r.CreateTexture(kSdfSize, kSdfSize, engine::TextureFormat::R8, SdfPixels());
    frame.width = kWidth;
    frame.height = kHeight;
    frame.clearColour = {0.16f, 0.18f, 0.24f, 1.0f};
    const glm::vec3 eye(0.0f, 7.5f, -6.0f);
    const glm::vec3 target(0.0f, 0.0f, 0.6f);
    frame.camera.view = engine::ViewFromPose(eye, glm::quatLookAtLH(glm::normalize(target - eye), {0, 1, 0}));
    frame.camera.projection = engine::PerspectiveLH(50.0f, float(kWidth) / kHeight, 0.3f, 100.0f);
  }

  // Atlas rows top first (as an image file would be): each cell one colour,
  // lighter towards its top, with a thin darker frame.
  static std::vector<uint8_t> AtlasPixels() {
    const int size = kAtlasCells * kAtlasCellPixels;
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int row = kAtlasCells - 1 - y / kAtlasCellPixels;  // image top is the atlas's last row
        const int col = x / kAtlasCellPixels;
        const int cx = x % kAtlasCellPixels, cy = y % kAtlasCellPixels;
        const bool frameEdge = cx == 0 || cy == 0 || cx == kAtlasCellPixels - 1 || cy == kAtlasCellPixels - 1;
        const float shade = (frameEdge ? 0.8f : 1.0f) * (0.92f + 0.08f * (1.0f - cy / float(kAtlasCellPixels)));
        const glm::vec3 c = CellColour(col, row) * shade;
        uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = uint8_t(c.r * 255);
        p[1] = uint8_t(c.g * 255);
        p[2] = uint8_t(c.b * 255);
        p[3] = 255;
      }
    }
    return px;
  }

  // A disc as a single-channel distance field: 128 on the edge, rising inside.
  static std::vector<uint8_t> SdfPixels() {
    std::vector<uint8_t> px(kSdfSize * kSdfSize);
    for (int y = 0; y < kSdfSize; ++y) {
      for (int x = 0; x < kSdfSize; ++x) {
        const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(kSdfSize * 0.5f));
        px[y * kSdfSize + x] = uint8_t(glm::clamp(128.0f + (kSdfRadius - d) * kSdfScale, 0.0f, 255.0f));
      }
    }
    return px;
  }

  static glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

  void AddBoard(int columns, int rows) {
    for (int z = 0; z < rows; ++z) {
      for (int x = 0; x < columns; ++x) {
        engine::MeshInstance tileInstance;
        tileInstance.mesh = tile;
        tileInstance.texture = atlas;
        tileInstance.model =
            glm::scale(At({x - (columns - 1) * 0.5f, -0.05f, z - (rows - 1) * 0.5f}), {0.96f, 0.1f, 0.96f});
        tileInstance.uvOffset = {7 * kAtlasCell, 0.0f};  // the light grey cell
        tileInstance.colour = (x + z) % 2 ? glm::vec4(0.78f, 0.80f, 0.86f, 1) : glm::vec4(0.70f, 0.72f, 0.80f, 1);
        frame.meshes.push_back(tileInstance);
      }
    }
  }

  engine::MeshInstance& AddCube(glm::vec3 position, int col, int row, float weight) {
    engine::MeshInstance c;
    c.mesh = cube;
    c.texture = atlas;
    c.model = glm::scale(At(position), glm::vec3(0.92f));
    c.uvOffset = {col * kAtlasCell, row * kAtlasCell};
    c.blendWeight = weight;
    frame.meshes.push_back(c);
    return frame.meshes.back();
  }

  // A label-sized screen quad of the SDF disc.
  void AddSdfQuad(glm::vec2 centre, float size, glm::vec4 colour, float outline) {
    engine::Quad q;
    const float h = size * 0.5f;
    q.corners = {glm::vec3(centre + glm::vec2(-h, -h), 0), glm::vec3(centre + glm::vec2(h, -h), 0),
                 glm::vec3(centre + glm::vec2(h, h), 0), glm::vec3(centre + glm::vec2(-h, h), 0)};
    q.texture = sdf;
    q.kind = engine::QuadKind::SdfText;
    q.colour = colour;
    q.sdf.pixelDistScale = kSdfScale;
    q.sdf.outlineWidth = outline;
    q.sdf.outlineColour = {0.05f, 0.05f, 0.1f, 1.0f};
    frame.screenQuads.push_back(q);
  }

  void AddScreenRect(glm::vec2 lo, glm::vec2 hi, glm::vec4 colour) {
    engine::Quad q;
    q.corners = {glm::vec3(lo, 0), glm::vec3(hi.x, lo.y, 0), glm::vec3(hi, 0), glm::vec3(lo.x, hi.y, 0)};
    q.colour = colour;
    frame.screenQuads.push_back(q);
  }

  glm::vec3 Project(glm::vec3 world) const {
    return engine::WorldToScreen(world, frame.camera.view, frame.camera.projection, {kWidth, kHeight});
  }
};

}  // namespace render_test
