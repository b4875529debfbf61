#pragma once
// A square board of N numbered cubes made from the game's own cube template,
// framed by the game's level camera and lit by a sun: the load the draw-call
// test and the scene frame benchmark put on the scene renderer. Everything it
// makes belongs to the world it is built in.
#include <cmath>

#include "engine/core/World.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"
#include "game/board/BeveledCube.h"
#include "game/board/Extention.h"
#include "game/content/GameTemplates.h"
#include "game/content/LevelCamera.h"
#include "game/core/LevelAssetCreate.h"

namespace content_test {

inline constexpr int kCubeColours = 5;
inline constexpr int kMaxWeight = 12;

inline void BuildNumberedCubeBoard(engine::World& world, int cubes) {
  game::GameTemplates::Install();
  auto asset = game::LevelAssetCreate::Load();
  world.CreateObject("Main Camera").AddComponent<engine::Camera>().fieldOfView = 40.0f;
  world.CreateObject("Sun").AddComponent<engine::Light>().GetTransform().SetEulerAngles({50, -30, 0});
  engine::GameObject& board = world.CreateObject("Board");
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cubes))));
  const float centre = (side - 1) * 0.5f;
  for (int i = 0; i < cubes; ++i) {
    const int x = i % side, y = i / side;
    engine::GameObject& cube = world.Instantiate(asset->beveledBoxTemplate, &board.GetTransform());
    cube.GetTransform().SetLocalPosition({x - centre, 0, y - centre});
    cube.GetTransform().SetLocalScale(glm::vec3(1.0f));  // one grid step a cube
    const int weight = 1 + (x * 7 + y * 3) % kMaxWeight;
    game::Extention::ChangeWeightScale(cube, weight, 0);
    game::Extention::ChangeWeightText(cube, weight);
    cube.GetComponent<engine::MeshRenderer>()->material().mainTextureOffset = {
        static_cast<float>(i % kCubeColours) * game::BeveledCube::kAtlasCell, 0.0f};
  }
  auto& framing = board.AddComponent<game::LevelCamera>();
  framing.boardSize = {side, side};
  framing.trayZ = -centre - 2.0f;
}

}  // namespace content_test
