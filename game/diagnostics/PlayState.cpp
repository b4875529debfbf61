#include "game/diagnostics/PlayState.h"

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/core/GameManager.h"
#include "game/core/SceneLoader.h"
#include "game/diagnostics/ScriptRunner.h"
#include "game/input/DragableController.h"
#include "game/input/StartingDragArea.h"
#include "game/ui/VictoryPanel.h"

namespace game {
namespace {

// Where HeadlessPlay grabs a cube too: a little above its centre.
constexpr glm::vec3 kGrabPoint{0.0f, 0.15f, 0.0f};

nlohmann::ordered_json ScreenFraction(glm::vec2 pixel) {
  // At least one pixel each way, so a screen without a size does not divide by zero.
  const glm::vec2 screen = glm::max(engine::Camera::ScreenSize(), glm::vec2(1.0f));
  // Pixels count from the bottom, fractions from the top: on a 400 x 800 screen, pixel (100, 200)
  // becomes (0.25, 0.75).
  return {{"x", pixel.x / screen.x}, {"y", 1.0f - pixel.y / screen.y}};
}

}  // namespace

glm::vec2 PlayState::PointerOver(const engine::Camera& cam, float depth, glm::vec3 offset, glm::vec3 goal) {
  auto at = [&](glm::vec2 s) { return cam.ScreenToWorldPoint({s.x, s.y, depth}) + offset; };
  glm::vec2 s0 = engine::Camera::ScreenSize() * 0.5f;
  // Samples the cube's position for the screen centre and for one pixel right and one pixel up;
  // the differences are the world movement per pixel.
  glm::vec3 p0 = at(s0), px = at(s0 + glm::vec2(1, 0)), py = at(s0 + glm::vec2(0, 1));
  // Screen to world on a fixed depth is affine: solve the 2 x 2 system in x and z.
  glm::vec2 u{px.x - p0.x, px.z - p0.z}, v{py.x - p0.x, py.z - p0.z}, d{goal.x - p0.x, goal.z - p0.z};
  float det = u.x * v.y - u.y * v.x;
  // With no usable determinant the two pixel directions do not span the x-z plane, so no solution
  // exists and the screen centre is returned.
  if (std::abs(det) < 1e-9f) return s0;
  // Cramer's rule gives the pixels to move from the centre. With u = (0.01, 0), v = (0, 0.02) and
  // d = (1, 1), det is 0.0002 and the move is 100 right and 50 up.
  return s0 + glm::vec2((d.x * v.y - d.y * v.x) / det, (u.x * d.y - u.y * d.x) / det);
}

engine::GameObject* PlayState::TrayCube(int slot) {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid || !grid->startingDragArea) return nullptr;
  auto& groups = grid->startingDragArea->startingMovementArea;
  int g = grid->Round().movementCountUsed - 1;
  if (g < 0 || g >= static_cast<int>(groups.size())) return nullptr;
  engine::Transform& slots = groups[static_cast<size_t>(g)]->GetTransform();
  if (slot < 0 || slot >= slots.ChildCount() || slots.GetChild(slot).ChildCount() == 0) return nullptr;
  return &slots.GetChild(slot).GetChild(StartingDragArea::kSlotCubeChild).Owner();
}

bool PlayState::AcceptsInput() {
  if (!engine::Runtime::Exists() || engine::ActiveSceneIndex() != SceneLoader::kGameSceneIndex) return false;
  engine::GameObject* cube = TrayCube(0);
  if (!cube || !cube->ActiveInHierarchy()) return false;
  auto* drag = cube->GetComponent<DragableController>();
  return drag && drag->isInteractable;
}

nlohmann::ordered_json PlayState::Snapshot() {
  nlohmann::ordered_json s;
  const bool running = engine::Runtime::Exists();
  s["scene"] = running ? engine::ActiveSceneIndex() : -1;
  s["level"] = running ? GameManager::Level() : 0;
  s["coins"] = running ? GameManager::TotalCoin() : 0;
  s["acceptsInput"] = AcceptsInput();
  s["frames"] = running ? engine::Time::FrameCount() : 0;
  s["vibration"] = running ? GameManager::Vibration() : 0;
  BlockGrid* grid = running ? BlockGrid::instance.Get() : nullptr;
  const bool decided = grid && grid->Times().outcome >= 0;
  s["outcome"] = !decided ? "none" : grid->Winner() == BlockType::Player ? "win" : "lose";

  auto tray = nlohmann::ordered_json::array();
  auto tiles = nlohmann::ordered_json::array();
  engine::Camera* cam = engine::Camera::Main();
  if (grid && cam) {
    engine::GameObject* first = TrayCube(0);
    for (int slot = 0; engine::GameObject* cube = TrayCube(slot); ++slot) {
      const glm::vec3 grab = cube->GetTransform().TransformPoint(kGrabPoint);
      tray.push_back({{"slot", slot}, {"at", ScreenFraction(glm::vec2(cam->WorldToScreenPoint(grab)))}});
    }
    for (const Block* b : grid->allBlockList) {
      if (b->Type() != BlockType::Null) continue;
      nlohmann::ordered_json tile = {{"x", b->blockCoord.x}, {"y", b->blockCoord.y}};
      if (first) {
        // A press on the cube's grab point starts the drag as DragableController does.
        const glm::vec3 position = first->GetTransform().Position();
        const glm::vec3 grab = cam->WorldToScreenPoint(first->GetTransform().TransformPoint(kGrabPoint));
        const float depth = cam->WorldToScreenPoint(position).z;
        const glm::vec3 lift(0.0f, DragableController::kLiftHeight, DragableController::kLiftForward);
        const glm::vec3 offset = position + lift - cam->ScreenToWorldPoint({grab.x, grab.y, depth});
        tile["drop"] = ScreenFraction(PointerOver(*cam, depth, offset, b->GetTransform().Position()));
      }
      tiles.push_back(tile);
    }
  }
  s["tray"] = tray;
  s["emptyTiles"] = tiles;
  // The victory screen's button, once it can be pressed.
  VictoryPanel* victory = running ? VictoryPanel::instance.Get() : nullptr;
  engine::Button* next = victory ? victory->nextButton : nullptr;
  if (next && next->Interactable() && next->Owner().ActiveInHierarchy()) {
    if (auto* rt = next->Owner().GetComponent<engine::RectTransform>()) {
      const glm::vec2 centre = (rt->RectMin() + rt->RectMax()) * 0.5f;
      s["victoryButton"] = ScreenFraction(glm::vec2(rt->GetTransform().TransformPoint({centre, 0.0f})));
    }
  }
  // What a finger can press now, by name, at its centre.
  auto controls = nlohmann::ordered_json::object();
  if (running) {
    const glm::vec2 screen = engine::Camera::ScreenSize();
    const nlohmann::ordered_json listed = ScriptRunner::ListUi(engine::Runtime::Get().GetWorld(), screen);
    for (const auto& o : listed["objects"]) {
      if (!o["interactable"].get<bool>()) continue;
      const auto& r = o["rect"];
      const glm::vec2 topLeftCentre{r[0].get<float>() + r[2].get<float>() * 0.5f,
                                    r[1].get<float>() + r[3].get<float>() * 0.5f};
      controls[o["name"].get<std::string>()] = ScreenFraction({topLeftCentre.x, screen.y - topLeftCentre.y});
    }
  }
  s["controls"] = controls;
  return s;
}

}  // namespace game
