#pragma once
// Scenario helpers over GameFixture: boots the real game scene on a list of
// levels given as text, reads the board back as level text, and drives the
// pointer by hand for drags that HeadlessPlay's straight drop cannot express.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "game/audio/AudioClipName.h"
#include "game/board/BeveledCube.h"
#include "game/content/GameTemplates.h"
#include "game/input/DragableController.h"
#include "game/input/StartingDragArea.h"
#include "game/input/TutorialHand.h"
#include "tests/game/GameFixture.h"

struct Scenario : GameFixture {
  using Options = engine::HeadlessHarness::Options;

  // Boots with `levels` (file texts, in play order) as the level list.
  // `beforeLoad` runs once the run exists but before the game scene loads.
  void BootLevels(const std::vector<std::string>& levels, Options options = {},
                  const std::function<void()>& beforeLoad = {}) {
    engine::Log::SetQuiet(true);
    harness.reset();  // one run at a time
    harness = std::make_unique<engine::HeadlessHarness>(options);
    auto asset = game::LevelAssetCreate::Load();
    asset->levelDefinitions.clear();
    asset->levelFiles.clear();
    for (size_t i = 0; i < levels.size(); ++i) {
      std::string file = "level" + std::to_string(i + 1) + ".txt";
      auto loaded = game::LevelLoader::Parse(levels[i], file);
      ASSERT_TRUE(loaded.level) << (loaded.errors.empty() ? "" : loaded.errors[0].ToString());
      asset->levelDefinitions.push_back(std::make_shared<const game::LevelDefinition>(*loaded.level));
      asset->levelFiles.push_back(file);
    }
    if (beforeLoad) beforeLoad();
    game::GameScenes::Register(harness->GetRuntime().Scenes());
    LoadGameScene();
  }

  // Preferences of a returning player.
  static Options Stored(std::vector<std::pair<std::string, int>> prefs) {
    Options o;
    o.preferences = std::move(prefs);
    return o;
  }

  // The board as level-file cells, top row first: "." empty, "_" no tile,
  // else owner letter and weight ("R1 R2 Y1 Y2 Y2").
  std::string BoardText() {
    int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const game::Block* b : Grid().allBlockList) {
      minX = std::min(minX, b->blockCoord.x);
      maxX = std::max(maxX, b->blockCoord.x);
      minY = std::min(minY, b->blockCoord.y);
      maxY = std::max(maxY, b->blockCoord.y);
    }
    std::ostringstream out;
    for (int y = maxY; y >= minY; --y) {
      if (y != maxY) out << " / ";
      for (int x = minX; x <= maxX; ++x) {
        if (x != minX) out << ' ';
        auto it = Grid().blockTileDict.find({x, y});
        if (it == Grid().blockTileDict.end()) {
          out << '_';
        } else if (it->second->Type() == game::BlockType::Null) {
          out << '.';
        } else {
          out << game::kOwners[static_cast<size_t>(it->second->Type())].letter << it->second->Weight();
        }
      }
    }
    return out.str();
  }

  // The slot of tray group `moves - 1`, and the cube it holds (null once dropped).
  engine::GameObject& Slot(int slot) {
    int group = Grid().Round().movementCountUsed - 1;
    return Grid()
        .startingDragArea->startingMovementArea.at(static_cast<size_t>(group))
        ->GetTransform()
        .GetChild(slot)
        .Owner();
  }
  engine::GameObject* TrayCube(int slot) {
    engine::Transform& s = Slot(slot).GetTransform();
    return s.ChildCount() > 0 ? &s.GetChild(0).Owner() : nullptr;
  }
  game::DragableController& DragOf(engine::GameObject& cube) { return *cube.GetComponent<game::DragableController>(); }

  static glm::vec2 ScreenOf(glm::vec3 world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }
  // Where to press to hit a tray cube's collider.
  static glm::vec2 PressPointOf(engine::GameObject& cube) {
    return ScreenOf(cube.GetTransform().TransformPoint({0, 0.15f, 0}));
  }
  // The pointer position that carries a cube being dragged over `goal` (x, z).
  static glm::vec2 PointerOver(const game::DragableController& drag, glm::vec3 goal) {
    const engine::Camera& cam = *engine::Camera::Main();
    auto at = [&](glm::vec2 s) { return cam.ScreenToWorldPoint({s.x, s.y, drag.mZCoord}) + drag.mOffset; };
    glm::vec2 s0 = engine::Camera::ScreenSize() * 0.5f;
    glm::vec3 p0 = at(s0), px = at(s0 + glm::vec2(1, 0)), py = at(s0 + glm::vec2(0, 1));
    glm::vec2 u{px.x - p0.x, px.z - p0.z}, v{py.x - p0.x, py.z - p0.z}, d{goal.x - p0.x, goal.z - p0.z};
    float det = u.x * v.y - u.y * v.x;
    return s0 + glm::vec2((d.x * v.y - d.y * v.x) / det, (u.x * d.y - u.y * d.x) / det);
  }
  glm::vec3 TileCentre(int x, int y) { return Tile(x, y).GetTransform().Position(); }

  // A press on the cube in `slot`, held for one frame.
  glm::vec2 Press(int slot) {
    glm::vec2 at = PressPointOf(*TrayCube(slot));
    harness->PointerDown(at);
    harness->Step();
    return at;
  }
  // While held: moves the pointer so the cube hangs over the tile, one frame.
  void HoldOver(game::DragableController& drag, int x, int y) {
    harness->PointerMove(PointerOver(drag, TileCentre(x, y)));
    harness->Step();
  }
  void Release() {
    harness->PointerUp(engine::Input::PointerPosition());
    harness->Step();
  }

  template <class T>
  int CountLive() {
    int n = 0;
    harness->GetRuntime().GetWorld().ForEachBehaviour<T>([&n](T& t) {
      if (!t.Owner().IsDestroying()) ++n;
    });
    return n;
  }

  int PlaysOf(const std::string& clip) {
    int n = 0;
    for (const auto& p : harness->Audio().Plays())
      if (p.clipName.find(clip) != std::string::npos) ++n;
    return n;
  }
};
